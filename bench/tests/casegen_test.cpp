// The benchmark's case-file generator: same arguments, same bytes; files in
// the case file format with the requested counts, modes and value ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/tests/casegenrun.h"
#include "tests/support/runsupport.h"

namespace {

// Runs the case-file generator as a child process and checks its exit status and standard output.
// Tests that look inside a file hand the output to Reader, which fails on format errors while it
// builds Case records. Set lines stay as text in those records so that two runs can be compared
// exactly, and setValues turns them into numbers where meanValueIndex needs them. Reader moves one
// read position forward through the lines, so cases() is good for one call per Reader. The
// splitting below drops empty words, so repeated separators yield no empty field.
std::vector<std::string> words(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::string word;
    std::istringstream in(line);
    while (std::getline(in, word, separator)) {
        if (!word.empty()) out.push_back(word);
    }
    return out;
}

// The field order matters: readCase fills this by position from the five fields of a variable
// line.
struct Variable {
    std::string name, word;
    double bias, cov, factor;
};

// varCount and setCount are the numbers declared in the header; readCase reads exactly that many
// variable and set lines.
struct Case {
    std::string title, mode;
    int varCount = 0, typeCode = 0, setCount = 0;
    double targetBeta = 0;
    std::vector<Variable> vars;
    std::vector<std::string> setLines;
};

// Reads a generated file the way the programs read it: CR LF lines, blank
// separated header and variable fields, set values separated by blanks or
// commas. Every number must carry exactly three decimals, so that rounding
// to three decimals on input leaves it as written.
class Reader {
public:
    explicit Reader(const std::string& file) {
        std::size_t start = 0;
        // Only the pair CR LF ends a line, and start is left just behind the last one. For "a",
        // CR, LF, "b" it ends at 3 while the size is 4, so the check after the loop fails.
        for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines_.push_back(file.substr(start, end - start));
        EXPECT_EQ(start, file.size()) << "the last line must end in CR LF";
        for (const std::string& line : lines_) {
            // The pairs are already cut away, so a CR or LF found here stands alone.
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "lone CR or LF in: " << line;
            EXPECT_EQ(line.find("<b>"), std::string::npos) << "a bold marker would be picked from the report";
        }
    }

    std::vector<Case> cases() {
        std::vector<Case> out;
        int count = std::stoi(next());
        for (int c = 0; c < count; ++c) out.push_back(readCase());
        // Counts in the file that are too small would otherwise go unnoticed, since reading stops
        // once they are used up.
        EXPECT_EQ(at_, lines_.size()) << "lines left after the last case";
        return out;
    }

private:
    std::string next() {
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
        // form; past the end the caller gets an empty line.
        EXPECT_LT(at_, lines_.size()) << "file ends early";
        return at_ < lines_.size() ? lines_[at_++] : std::string();
    }

    // The whole text must match, without sign or exponent: "12.500" passes, "12.5" and "-1.000"
    // fail. The regex is static so that it is built once, not for each number.
    static double decimal(const std::string& text) {
        static const std::regex threeDecimals("[0-9]+\\.[0-9]{3}");
        EXPECT_TRUE(std::regex_match(text, threeDecimals)) << text;
        return std::stod(text);
    }

    // Digits only, so a count that passes is never negative.
    static int whole(const std::string& text) {
        EXPECT_TRUE(std::regex_match(text, std::regex("[0-9]+"))) << text;
        return std::stoi(text);
    }

    // Each next() takes one line, so the reads must keep the file's order: title, header, variable
    // lines, set lines.
    Case readCase() {
        Case c;
        c.title = next();
        std::vector<std::string> head = words(next(), ' ');
        EXPECT_EQ(head.size(), 5u);
        // The failed size check does not stop the function; resizing keeps head[0] to head[4]
        // valid indices.
        head.resize(5);
        c.mode = head[0];
        c.varCount = whole(head[1]);
        c.typeCode = whole(head[2]);
        c.setCount = whole(head[3]);
        c.targetBeta = decimal(head[4]);
        for (int i = 0; i < c.varCount; ++i) {
            std::vector<std::string> f = words(next(), ' ');
            EXPECT_EQ(f.size(), 5u);
            // The padding "0.000" satisfies decimal(), so a short line is reported once by the
            // size check and not again for each absent number.
            f.resize(5, "0.000");
            c.vars.push_back({f[0], f[1], decimal(f[2]), decimal(f[3]), decimal(f[4])});
        }
        for (int s = 0; s < c.setCount; ++s) c.setLines.push_back(next());
        return c;
    }

    std::vector<std::string> lines_;
    // Index of the next unread line; only next() advances it.
    std::size_t at_ = 0;
};

std::vector<double> setValues(const std::string& line) {
    std::vector<double> values;
    // Blanks are split first and commas within each part, so "1.000 2.000,3.000" gives three
    // values and "1.000, 2.000" gives two.
    for (const std::string& blankPart : words(line, ' '))
        for (const std::string& value : words(blankPart, ',')) values.push_back(std::stod(value));
    return values;
}

// The mean-value index of a set as veskalor sees it: under type code 7 an
// ANALYSIS case derives Xn(1) from the partial factors; DESIGN ignores the code
// and starts its search from the Xn(1) written.
double meanValueIndex(const Case& c, std::vector<double> x) {
    // x is a copy, so replacing x[0] leaves the caller's values alone. With loads 10 and 20, load
    // factors 1.2 and 1.6 and a first factor of 0.8, the sum is 44 and x[0] becomes 55.
    if (c.typeCode == 7 && c.mode == "ANALYSIS") {
        double sum = 0;
        for (int j = 1; j < c.varCount; ++j) sum += x[j] * c.vars[j].factor;
        x[0] = sum / c.vars[0].factor;
    }
    // The first variable counts for the margin and the others against it; cov times mean is the
    // standard deviation. Means 30 and 20 with covs 0.1 and 0.2 give margin 10, variance 9 + 16 =
    // 25 and index 2.
    double margin = 0, variance = 0;
    for (int j = 0; j < c.varCount; ++j) {
        double mean = c.vars[j].bias * x[j];
        margin += j == 0 ? mean : -mean;
        variance += std::pow(c.vars[j].cov * mean, 2);
    }
    return margin / std::sqrt(variance);
}

TEST(Casegen, SameArgumentsGiveTheSameBytesAndTheSeedChangesThem) {
    const std::string args[] = {"--sets 300 --sets-per-case 7 --seed 3 --mode mixed",
                                "--sets 50 --sets-per-case 50 --seed 0 --mode design",
                                "--sets 1 --sets-per-case 1 --seed 123456789 --mode analysis"};
    for (const std::string& a : args) {
        CasegenOutput first = casegen(a), second = casegen(a);
        ASSERT_EQ(first.status, 0) << a;
        // Two empty outputs would also compare equal.
        EXPECT_FALSE(first.out.empty()) << a;
        EXPECT_EQ(first.out, second.out) << a;
    }
    EXPECT_NE(casegen("--sets 40 --seed 1").out, casegen("--sets 40 --seed 2").out);
}

// One generator run and what its file must show. perCase is the upper limit for a case, and
// mostVars is one more than the largest number of loads, as the first variable is not a load.
struct FormatCase {
    const char* args;
    long long sets;
    int perCase;
    const char* onlyMode;  // nullptr: both modes must occur
    int mostVars;
};

TEST(Casegen, WritesValidFilesWithTheRequestedCountsModesAndIndices) {
    const FormatCase table[] = {
        {"--sets 2000 --sets-per-case 25 --seed 1 --mode mixed", 2000, 25, nullptr, 4},
        {"--sets 1003 --sets-per-case 100 --seed 9 --mode analysis", 1003, 100, "ANALYSIS", 4},
        {"--sets 999 --sets-per-case 33 --seed 4 --mode design", 999, 33, "DESIGN", 4},
        {"--sets 1500 --sets-per-case 10 --seed 2 --most-loads 6", 1500, 10, nullptr, 7},
    };
    const std::set<std::string> allWords = {"NORMAL", "LOGNOR", "GAMMA", "GUMBEL", "FRECHET", "WEIBULL"};
    for (const FormatCase& row : table) {
        SCOPED_TRACE(row.args);
        CasegenOutput run = casegen(row.args);
        ASSERT_EQ(run.status, 0);
        std::vector<Case> cases = Reader(run.out).cases();
        long long sets = 0;
        std::set<std::string> seenWords, seenModes;
        std::set<int> seenTypes, seenVarCounts;
        for (const Case& c : cases) {
            seenVarCounts.insert(c.varCount);
            EXPECT_TRUE(c.typeCode == 1 || c.typeCode == 7) << c.typeCode;
            EXPECT_LE(c.setCount, row.perCase);
            EXPECT_GE(c.targetBeta, 1.0);
            EXPECT_LE(c.targetBeta, 6.0);
            EXPECT_TRUE(c.mode == "ANALYSIS" || c.mode == "DESIGN") << c.mode;
            seenModes.insert(c.mode);
            seenTypes.insert(c.typeCode);
            for (const Variable& v : c.vars) {
                seenWords.insert(v.word);
                EXPECT_GT(v.factor, 0.5) << v.name;  // a given, positive partial factor
                EXPECT_LT(v.cov, 1.0) << v.name;     // moments, not parameters
            }
            // An Xn(1) derived from the partial factors gives an index of its own,
            // which with more than three loads may lie above the drawn range.
            const bool derived = c.typeCode == 7 && c.mode == "ANALYSIS";
            for (const std::string& line : c.setLines) {
                std::vector<double> x = setValues(line);
                // Fatal, because meanValueIndex reads x up to varCount.
                ASSERT_EQ(x.size(), static_cast<std::size_t>(c.varCount)) << line;
                if (derived && c.varCount > 4) continue;
                double index = meanValueIndex(c, x);
                // The limits lie 0.05 outside the 1 to 6 demanded of targetBeta, which leaves room
                // for values rounded to three decimals.
                EXPECT_GE(index, 0.95) << line;
                EXPECT_LE(index, 6.05) << line;
            }
            sets += c.setCount;
        }
        EXPECT_EQ(sets, row.sets);
        // Division rounded up: 1003 sets at 100 per case give 1102 / 100 = 11 cases.
        EXPECT_EQ(cases.size(), static_cast<std::size_t>((row.sets + row.perCase - 1) / row.perCase));
        // Equality works both ways: an unknown word fails, and so does one of the six that never
        // occurs.
        EXPECT_EQ(seenWords, allWords);
        EXPECT_EQ(seenTypes, (std::set<int>{1, 7}));
        // The set is ordered, so its first element is the smallest variable count and its last the
        // largest.
        EXPECT_EQ(*seenVarCounts.begin(), 2);
        EXPECT_EQ(*seenVarCounts.rbegin(), row.mostVars);
        if (row.onlyMode != nullptr) EXPECT_EQ(seenModes, std::set<std::string>{row.onlyMode});
        else EXPECT_EQ(seenModes.size(), 2u);
    }
}

TEST(Casegen, KeptSetsAreThoseOfTheFullFileUnderTheirOwnCases) {
    const std::string args = "--sets 40 --sets-per-case 10 --seed 8 --mode mixed";
    std::vector<Case> full = Reader(casegen(args).out).cases();
    const std::vector<int> keep = {2, 3, 31, 40};  // none of the second and third case
    const RunFolder folder;
    const std::string listPath = folder.path("keep.txt");
    // The list is out of order and mixes blanks with line ends, yet the kept sets are expected in
    // the order of the full file.
    writeBytes(listPath, "40\n2 3\n31\n");
    CasegenOutput run = casegen(args + " --keep " + listPath);
    ASSERT_EQ(run.status, 0);
    std::vector<Case> kept = Reader(run.out).cases();
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> expected, got;
    for (int number : keep) {
        // Set numbers start at 1 and run through the whole file: 31 is index 0 of the fourth case,
        // 40 is index 9 of it.
        const Case& c = full[static_cast<std::size_t>((number - 1) / 10)];
        // Title and first word go with the set line, so a set that turns up under another case
        // fails.
        expected.push_back(c.title + "|" + c.vars[0].word + "|" + c.setLines[static_cast<std::size_t>((number - 1) % 10)]);
    }
    for (const Case& c : kept)
        for (const std::string& line : c.setLines) got.push_back(c.title + "|" + c.vars[0].word + "|" + line);
    EXPECT_EQ(got, expected);
}

// Files of one seed and one number of cases, of different sizes, hold the
// same cases, each with the first sets of the larger file's case.
TEST(Casegen, CasesOfASeedDoNotDependOnTheSizeOfTheFile) {
    // Both files of a row have ten cases: 40 / 4 and 400 / 40, then 30 / 3 and 50 / 5.
    const std::pair<const char*, const char*> table[] = {
        {"--sets 40 --sets-per-case 4 --seed 6", "--sets 400 --sets-per-case 40 --seed 6"},
        {"--sets 30 --sets-per-case 3 --seed 2 --mode design", "--sets 50 --sets-per-case 5 --seed 2 --mode design"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.first);
        std::vector<Case> small = Reader(casegen(row.first).out).cases();
        std::vector<Case> large = Reader(casegen(row.second).out).cases();
        ASSERT_EQ(small.size(), 10u);
        ASSERT_GE(large.size(), small.size());
        for (std::size_t c = 0; c < small.size(); ++c) {
            EXPECT_EQ(small[c].title, large[c].title);
            EXPECT_EQ(small[c].mode, large[c].mode);
            EXPECT_EQ(small[c].typeCode, large[c].typeCode);
            ASSERT_EQ(small[c].vars.size(), large[c].vars.size());
            for (std::size_t v = 0; v < small[c].vars.size(); ++v) {
                EXPECT_EQ(small[c].vars[v].word, large[c].vars[v].word);
                EXPECT_EQ(small[c].vars[v].cov, large[c].vars[v].cov);
            }
            // Fatal, because the prefix below is cut from the larger list at the smaller one's
            // length.
            ASSERT_LE(small[c].setLines.size(), large[c].setLines.size());
            std::vector<std::string> prefix(large[c].setLines.begin(),
                                            large[c].setLines.begin() + static_cast<long>(small[c].setLines.size()));
            EXPECT_EQ(small[c].setLines, prefix);
        }
    }
}

// With --kinds C the first C cases are those of the file without it, and
// every later case repeats the variable lines of the case C before it with
// sets of its own.
TEST(Casegen, KindsRepeatTheFirstCasesWithNewSets) {
    // Must equal the number after --kinds in the arguments below. 60 sets at 5 per case make 12
    // cases, so each kind occurs three times.
    const int kinds = 4;
    std::vector<Case> plain = Reader(casegen("--sets 60 --sets-per-case 5 --seed 11").out).cases();
    std::vector<Case> kinded = Reader(casegen("--sets 60 --sets-per-case 5 --seed 11 --kinds 4").out).cases();
    ASSERT_EQ(kinded.size(), 12u);
    // Joins the header values and variable lines into one text. Title and set count are left out,
    // so they are not compared.
    auto head = [](const Case& c) {
        std::string text = c.mode + " " + std::to_string(c.typeCode) + " " + std::to_string(c.targetBeta);
        for (const Variable& v : c.vars) text += "|" + v.name + " " + v.word + " " + std::to_string(v.bias) + " " +
                                                 std::to_string(v.cov) + " " + std::to_string(v.factor);
        return text;
    };
    for (std::size_t c = 0; c < kinded.size(); ++c) {
        SCOPED_TRACE(c);
        if (c < kinds) {
            EXPECT_EQ(head(kinded[c]), head(plain[c]));
            EXPECT_EQ(kinded[c].setLines, plain[c].setLines);
        } else {
            // Comparing with the case four before is enough: case index 9 is checked against 5,
            // and 5 against 1, which must match the plain file.
            EXPECT_EQ(head(kinded[c]), head(kinded[c - kinds]));
            EXPECT_NE(kinded[c].setLines, kinded[c - kinds].setLines);
        }
    }
}

// Status 2 must come from the generator itself, as casegen gives -1 when the process does not exit
// normally. Among the rows are numbers out of range, an option without its value and a list that
// cannot be opened; 7 loads is one more than the 6 accepted above.
TEST(Casegen, RejectsBadArgumentsWithoutWritingAFile) {
    const char* table[] = {"--sets -1", "--sets-per-case 0", "--sets-per-case 32768", "--kinds -2", "--mode both",
                           "--seed", "--size 10", "--most-loads 0", "--most-loads 7",
                           "--keep /nonexistent/list"};
    for (const char* args : table) {
        CasegenOutput run = casegen(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

}  // namespace
