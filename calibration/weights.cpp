/*
 * Turns the text of a weights file into one weight for each set of the study, or into a refusal.
 * The header is checked first; then the rows go one at a time into a map keyed by case and set,
 * each checked against the study before it is stored. The weights are looked up only after the
 * last row, so a set's own row wins over its case's row wherever the two stand in the file. A
 * refusal comes back as an empty vector with the message set.
 */
#include "calibration/weights.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "calibration/linereader.h"
#include "calibration/numberfield.h"
#include "runtime/startup.h"

namespace calibration {

namespace {

constexpr const char* kHeader = "case,set,weight";
// The longest row read: far more than any row of three numbers needs.
constexpr std::size_t kLongestRow = 1000;
// The most of a field a message quotes.
constexpr std::size_t kQuotedField = 40;

Text fieldText(const Text& field) {
    return field.size() > kQuotedField ? quoted(field.substr(0, kQuotedField)) + "..." : quoted(field);
}

std::vector<Text> fieldsOf(const Text& line) {
    std::vector<Text> fields(1);
    for (const char c : line) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// A whole number of 1 or more, or 0.
std::int64_t countOf(const Text& text) {
    // Eighteen digits stay below the largest 64-bit value, about 9.2e18, so stoll cannot overflow.
    // The 0 returned for anything else fails the caller's test for less than 1.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != Text::npos) return 0;
    return std::stoll(text);
}

bool weightOf(const Text& text, double& value) { return finiteNumber(text, value) && value >= 0; }

}  // namespace

std::vector<double> readWeights(const ReadBytes& read, const Study& study, const Text& fileName, Text& refusal) {
    LineReader lines(read, kLongestRow);
    std::size_t n = 0;  // the lines read
    const auto refuse = [&](std::size_t line, const Text& why) {
        refusal = "weights file " + quoted(fileName) + " line " + std::to_string(line) + ": " + why;
        return std::vector<double>();
    };
    const Text noHeader = Text("the header row is not \"") + kHeader + "\"";
    // n counts the lines handed over, and the long row was not one of them, so it is line n + 1.
    const auto tooLong = [&] { return refuse(n + 1, "a row is longer than " + std::to_string(kLongestRow) + " bytes"); };
    Text line;
    if (!lines.next(line)) return lines.tooLong() ? tooLong() : refuse(1, noHeader);
    ++n;
    if (line != kHeader) return refuse(1, noHeader);
    // By (case, set); set 0 is the case's own row.
    std::map<std::pair<std::int64_t, std::int64_t>, double> given;
    std::size_t firstBlank = 0;  // a blank line not yet known to be among the last
    while (lines.next(line)) {
        ++n;
        if (line.empty()) {
            if (firstBlank == 0) firstBlank = n;
            continue;
        }
        // Blank lines are let through until a row follows them; the first of them is then the one
        // named.
        if (firstBlank != 0) return refuse(firstBlank, "a blank line before the last row");
        const std::vector<Text> fields = fieldsOf(line);
        if (fields.size() != 3) return refuse(n, "a row is three fields: case,set,weight");
        const std::int64_t caseNumber = countOf(fields[0]);
        if (caseNumber < 1 || caseNumber > study.casesRead) return refuse(n, "no case " + fieldText(fields[0]));
        // An empty field means the whole case and gets the key 0. A written 0 is refused below,
        // since only an empty field may stand for that key.
        const std::int64_t setNumber = fields[1].empty() ? 0 : countOf(fields[1]);
        if (!fields[1].empty() && (setNumber < 1 || setNumber > study.setsPerCase[static_cast<std::size_t>(caseNumber - 1)]))
            return refuse(n, "case " + fields[0] + " has no set " + fieldText(fields[1]));
        double weight = 0;
        if (!weightOf(fields[2], weight))
            return refuse(n, "the weight " + fieldText(fields[2]) + " is not a number of 0 or more");
        if (!given.emplace(std::make_pair(caseNumber, setNumber), weight).second) return refuse(n, "the row is given twice");
    }
    // next also returns false for an overlong row, so the loop's end alone does not mean that the
    // whole file was read.
    if (lines.tooLong()) return tooLong();
    std::vector<double> weights(study.sets.size(), 1.0);
    for (std::size_t s = 0; s < study.sets.size(); ++s) {
        const std::int64_t caseNumber = study.cases[study.sets[s].caseIndex].number;
        auto own = given.find({caseNumber, study.sets[s].number});
        if (own == given.end()) own = given.find({caseNumber, 0});
        if (own != given.end()) weights[s] = own->second;
    }
    if (std::none_of(weights.begin(), weights.end(), [](double w) { return w > 0; })) {
        refusal = "weights file " + quoted(fileName) + ": every set taking part has the weight 0";
        return {};
    }
    return weights;
}

}  // namespace calibration
