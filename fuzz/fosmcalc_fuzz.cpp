// Whole runs of fosmcalc on any case file, in process, with a work budget of
// 50 cases and 200 sets (a run stopped by it is not a finding).
//
// Holds for every input:
// - the exit status is 0 or 1, and standard error speaks exactly when it is 1
//   (unless the budget stopped the run), in whole lines naming the program;
// - the output is whole lines, each one value rendered through " #.##" (a
//   blank, blanks, an optional "-", digits, "." and two decimals, with an
//   optional exponent) and the line end, at most one line per set begun;
// - the case file is left as it was, and no file but the output is made.
#include <cstdint>
#include <set>
#include <string>

#include "fosmcalc/fosmcalc.h"
#include "fuzz/fuzzsupport.h"
#include "caseinput/runbudget.h"

using namespace fuzzsupport;

namespace {

constexpr long long kMostSets = 200;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Passes over the digits from at; gives how many there were.
std::size_t digitsAt(const std::string& text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - start;
}

// One value through " #.##": at least 5 bytes, the literal blank, blanks
// that right-align the field, then "-"?, digits, "." and 2 decimals, and in
// the exponent form "E", a sign and 2 to 4 digits.
bool isIndexLine(const std::string& line) {
    if (line.size() < 5 || line[0] != ' ') return false;
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    if (line[at] == '-') ++at;
    digitsAt(line, at);
    if (at >= line.size() || line[at++] != '.' || digitsAt(line, at) != 2) return false;
    if (at == line.size()) return true;
    if (line[at++] != 'E' || at >= line.size() || (line[at] != '+' && line[at] != '-')) return false;
    const std::size_t exponentDigits = digitsAt(line, ++at);
    return at == line.size() && exponentDigits >= 2 && exponentDigits <= 4;
}

void checkOutput(const std::string& output) {
    require(output.empty() || (output.size() >= 2 && output.compare(output.size() - 2, 2, "\r\n") == 0),
            "the output is whole lines");
    long long lines = 0;
    for (std::size_t start = 0; start < output.size(); ++lines) {
        const std::size_t end = output.find("\r\n", start);
        require(isIndexLine(output.substr(start, end - start)), "every line is one value through \" #.##\"");
        start = end + 2;
    }
    require(lines <= kMostSets, "at most one line per set begun");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string caseFile(reinterpret_cast<const char*>(data), size);
    const std::string caseName = FuzzFolder::file("case.txt");
    FuzzFolder::removeAll();
    writeFile(caseName, caseFile);

    RunBudget budget;
    budget.maxCases = 50;
    budget.maxSets = kMostSets;
    StderrCapture capture;
    const int status = runFosmcalc(caseName, &budget);
    const std::string messages = capture.finish();

    requireStatusAndMessages(status, messages, "fosmcalc", budget.spent);
    checkOutput(readBytes(FuzzFolder::file("caseFOSM.dat")));
    require(readBytes(caseName) == caseFile, "the case file is left as it was");
    require(FuzzFolder::names() == std::set<std::string>{"case.txt", "caseFOSM.dat"}, "no file but the output is made");
    return 0;
}
