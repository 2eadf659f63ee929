#pragma once
// veskalor's reports read back set by set, as a reader of the report sees
// them: each set's block of lines from the one after the case header (or
// after the previous set) to its "==" line, its message lines, its bold
// value and the numbers of its rows; and the layout of the exact report
// against the plain one.
#include <cstdlib>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace reportsets {

struct SetBlock {
    std::vector<std::string> lines;  // every line of the block, "==" included
    std::string exactLine;           // the "Exact FORM: ..." line, empty when none
    std::string message;             // the iteration's message line, empty when none
    std::string bold;                // the five characters after "<b>"
    std::string boldField;           // the whole rendering between "<b>" and "</b>"
};

inline bool startsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

// The iteration's message line: the checking-point message and the
// solver's, one after the other, as they came.
inline bool isMessage(const std::string& line) {
    const std::string tail = "is nonconvergent";
    return startsWith(line, "checking points, x*s, failed to converge after") ||
           (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
            (startsWith(line, "Solution for BETA ") || startsWith(line, "Solution for Xn(1) ")));
}

// The lines that the exact report adds to the plain one: the line after
// header line 3, and a line before a set whose exact solve failed.
inline bool isAddedLine(const std::string& line) {
    return startsWith(line, "Values from an exact FORM solve; ") || startsWith(line, "Exact FORM: ");
}

// The set blocks of a report's lines, in file order. A block begins with the
// first line after a case header's closing empty line or after a set's
// closing empty line that is neither a separator nor a title; it ends with
// the "==" line.
inline std::vector<SetBlock> setBlocks(const std::vector<std::string>& lines) {
    std::vector<SetBlock> sets;
    bool inResults = false;
    SetBlock current;
    bool open = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (startsWith(line, "===================== End of Input")) inResults = true;
        if (!inResults) continue;
        const bool setLine = startsWith(line, "Exact FORM: ") || isMessage(line) ||
                             startsWith(line, "      PARTIAL FACTORS  <u>") || startsWith(line, " Nominal values Xn(i)");
        if (!open && setLine) open = true;
        if (!open) continue;
        current.lines.push_back(line);
        if (startsWith(line, "Exact FORM: ")) current.exactLine = line;
        if (isMessage(line)) current.message = line;
        const std::size_t bold = line.find("<b>");
        if (bold != std::string::npos) {
            current.bold = line.substr(bold + 3, 5);
            current.boldField = line.substr(bold + 3, line.find("</b>") - bold - 3);
        }
        if (line == "==") {
            sets.push_back(current);
            current = SetBlock();
            open = false;
        }
    }
    return sets;
}

// The numbers of a row of the block whose label (its first characters) is
// given, read from the text after the label; empty when the block has none.
inline std::vector<double> rowValues(const SetBlock& set, const std::string& label) {
    std::vector<double> values;
    for (const std::string& line : set.lines) {
        if (!startsWith(line, label)) continue;
        std::istringstream in(line.substr(label.size()));
        for (double v; in >> v;) values.push_back(v);
    }
    return values;
}

// The part of a line before its first number (or the whole line), without
// the blanks that pad that number: the row's label, and for the lines of
// the frame, the echo and the case headers, which hold no value of a set,
// nearly the whole line.
inline std::string labelOf(const std::string& line) {
    std::string label = line.substr(0, std::min(line.size(), line.find_first_of("0123456789-")));
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label;
}

// The length that the layout gives a line of a set's lines in a case of n
// variables, and the number of values it shows when they are one per
// variable (0 for the lines of a fixed number of values); a width of 0 for
// any other line. The per-variable rows have a 21-character label and 8
// characters per variable, the bracketed rows a 22-character label, 8 per
// variable and " ]".
struct RowLayout {
    std::size_t width = 0;
    std::size_t values = 0;
};

inline RowLayout layoutOf(const std::string& line, std::size_t n) {
    for (const char* label : {" Nominal values Xn(i)", "         MEAN/NOMINAL", "               C.O.V.",
                              "Checking points X*(i)", "             ALPHA(i)", " NEW? PARTIAL FACTORS"})
        if (startsWith(line, label)) return {21 + 8 * n, n};
    for (const char* label : {"[          cdf(X*(i)) ", "[          pdf(X*(i)) ", "[Shape parameter k(i) ",
                              "[Scale parameter u(i) ", "[Normalized means mu* ", "[Normalized s.d. sig* "})
        if (startsWith(line, label)) return {24 + 8 * n, n};
    if (startsWith(line, "      PARTIAL FACTORS  <u>")) return {28 + 8 * n, n};
    if (startsWith(line, "[X*(1)/Xn(1) =") || startsWith(line, std::string(22, ' ') + "[")) return {56, 0};
    if (startsWith(line, std::string(18, ' ') + "****")) return {48, 0};
    return {};
}

// The values of a per-variable row, read as the mask writes them: each with its
// fixed number of decimals (3 for the 21-character rows, 4 for the
// bracketed ones), so that values written wider than their masks, which run
// into each other, are still told apart.
inline std::size_t valueCount(const std::string& line) {
    const bool bracketed = startsWith(line, "[");
    const std::regex value(bracketed ? "-?[0-9]*\\.[0-9]{4}" : "-?[0-9]*\\.[0-9]{3}");
    const std::string values = line.substr(bracketed ? 22 : 21);
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(values.begin(), values.end(), value), std::sregex_iterator()));
}

// The first line at which the exact report's layout departs from the plain
// report's, or "" where none does: apart from header line 3 (which names
// each report), the exact report's added lines and the iteration's messages
// (which the exact report leaves out of the sets its exact solve shows),
// each line has the plain line's label and length. A line of a set's lines
// may instead have the length the layout gives it (where the plain report
// wrote a value wider than its mask), or be longer, where the exact report
// does so itself: a per-variable row then still holds one value per
// variable.
inline std::string layoutDifference(const std::vector<std::string>& plain, const std::vector<std::string>& exact) {
    std::vector<std::string> a, b;
    for (std::size_t k = 0; k < plain.size(); ++k)
        if (k != 2 && !isMessage(plain[k])) a.push_back(plain[k]);
    for (std::size_t k = 0; k < exact.size(); ++k)
        if (k != 2 && !isAddedLine(exact[k]) && !isMessage(exact[k])) b.push_back(exact[k]);
    if (a.size() != b.size())
        return "the plain report has " + std::to_string(a.size()) + " lines to compare, the exact one " +
               std::to_string(b.size());
    const std::string variables = " VARIABLE IN G( ) = 0";
    std::size_t n = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (startsWith(a[k], variables)) n = (a[k].size() - variables.size()) / 8;
        const RowLayout row = layoutOf(a[k], n);
        const bool widened = row.width > 0 && b[k].size() > row.width && (row.values == 0 || valueCount(b[k]) == n);
        if ((b[k].size() != a[k].size() && b[k].size() != row.width && !widened) || labelOf(a[k]) != labelOf(b[k]))
            return a[k] + " | " + b[k];
    }
    return "";
}

}  // namespace reportsets
