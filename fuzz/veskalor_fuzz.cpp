// Whole runs of veskalor on any case file, in process, with a work budget of
// 1,000 sets and 100,000 solver iterations (a run stopped by it is not a
// finding): the iterations bound the DESIGN searches, the sets the sets that
// cost the solver little but still fill the report. Both are counts, so
// where a run stops does not depend on the machine.
//
// The inputs that keep the solver busiest per kilobyte (an input under a
// kilobyte counts as one) are kept in slow/ of the current folder, each
// beside the slowest before it, under a name that gives its iterations per
// kilobyte; they are told on standard error, not findings.
//
// Holds for every input:
// - the exit status is 0 or 1, and standard error speaks exactly when it is 1
//   (unless the budget stopped the run), in whole lines naming the program;
// - the report begins with its four header lines and the count line (the
//   case count as read, as a single, in its printed form), holds the
//   end-of-input line followed by an empty line, and ends with the closing
//   line;
// - the case file is left as it was, and no file but the report is made.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "veskalor/veskalor.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/referenceinput.h"
#include "textlayer/filetable.h"
#include "textlayer/numbertext.h"
#include "caseinput/runbudget.h"

using namespace fuzzsupport;

namespace {

const std::string kLineEnd = "\r\n";
const std::string kSeparator(58, '=');
const std::string kEndOfInput = "===================== End of Input =======================";
const std::string kClosingLine = "</font></pre></body></html>";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a text has the layout of a pattern in which "9" stands for a digit.
bool hasLayout(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '9' ? !isDigit(text[i]) : text[i] != pattern[i]) return false;
    return true;
}

// The count line: the case count read the way readNumberField reads it.
std::string countLine(const std::string& caseFile) {
    ReferenceInput model(caseFile);
    return printedNumber(toSingle(parseNumber(model.readFieldBytes()))) + kLineEnd;
}

void checkReport(const std::string& report, const std::string& caseName, const std::string& reportName,
                 const std::string& caseFile) {
    const std::string head = "<html><body><pre>" + kLineEnd + "<font face='lucida console, monospace'>" + kLineEnd + caseName +
                             " ==> veskalor => " + reportName + "   ";
    require(report.compare(0, head.size(), head) == 0, "the report begins with its header lines");
    const std::string stamp = report.substr(head.size(), 21);
    require(hasLayout(stamp, "99-99-9999 99:99:99\r\n"), "header line 3 ends with the date and time");
    const std::string rest = kSeparator + kLineEnd + countLine(caseFile);
    require(report.compare(head.size() + stamp.size(), rest.size(), rest) == 0, "the separator and the count line follow");
    require(report.find(kLineEnd + kEndOfInput + kLineEnd + kLineEnd) != std::string::npos,
            "the echo ends with the end-of-input line and an empty line");
    const std::string end = kLineEnd + kClosingLine + kLineEnd;
    require(report.size() >= end.size() && report.compare(report.size() - end.size(), end.size(), end) == 0,
            "the report ends with the closing line");
}

// Keeps the input in slow/ when its solver iterations per kilobyte beat those
// of every input before it in this process.
void keepIfSlow(const std::string& caseFile, long long iterations) {
    static long long slowest = 0;
    const long long perKilobyte = iterations * 1024 / std::max<long long>(1024, caseFile.size());
    if (perKilobyte <= slowest) return;
    slowest = perKilobyte;
    mkdir("slow", 0755);
    char name[64];
    std::snprintf(name, sizeof name, "slow/%012lld-iterations-per-KB", perKilobyte);
    writeFile(name, caseFile);
    dprintf(realStderr(), "slow input: %lld solver iterations per KB in %zu bytes, kept as %s\n", perKilobyte,
            caseFile.size(), name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string caseFile(reinterpret_cast<const char*>(data), size);
    const std::string caseName = FuzzFolder::file("case.txt");
    const std::string reportName = FuzzFolder::file("case.HTM");
    FuzzFolder::removeAll();
    writeFile(caseName, caseFile);

    RunBudget budget;
    budget.maxSets = 1000;
    budget.maxIterations = 100000;
    StderrCapture capture;
    const int status = runVeskalor(caseName, &budget);
    const std::string messages = capture.finish();

    requireStatusAndMessages(status, messages, "veskalor", budget.spent);
    checkReport(readBytes(reportName), caseName, reportName, caseFile);
    require(readBytes(caseName) == caseFile, "the case file is left as it was");
    require(FuzzFolder::names() == std::set<std::string>{"case.txt", "case.HTM"}, "no file but the report is made");
    keepIfSlow(caseFile, budget.iterations);
    return 0;
}
