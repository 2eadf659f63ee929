// Whole runs of boldpick on any file, in process. An input that does not
// begin with a report's first line is run as it is and, with that line put
// before it, once more, so every input exercises the scan.
//
// Holds for every input that begins with the report's first line:
// - the run ends with status 0 and says nothing but warnings (a report
//   without its closing line gives one);
// - the output equals a plain scan of the input: for every position where
//   "<b>" lies wholly within the file, the five bytes after it (bytes 0
//   beyond the end) and the line end; so it is a multiple of 7 bytes long;
// - the scanned file is left as it was, and no file but the output is made.
// For every other input: status 1, one line on standard error, no output.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "boldpick/boldpick.h"
#include "fuzz/fuzzsupport.h"

using namespace fuzzsupport;

namespace {

const std::string kReportFirstLine = "<html><body><pre>\r\n";

std::string referenceScan(const std::string& report) {
    std::string values;
    for (std::size_t i = 0; i + 3 <= report.size(); ++i) {
        if (report.compare(i, 3, "<b>") != 0) continue;
        std::string value = report.substr(i + 3, 5);
        value.resize(5, '\0');
        values += value + "\r\n";
    }
    return values;
}

// One run of boldpick on the bytes as report.htm, checked as above.
void checkRun(const std::string& report) {
    const std::string reportName = FuzzFolder::file("report.htm");
    FuzzFolder::removeAll();
    writeFile(reportName, report);

    StderrCapture capture;
    const int status = runBoldpick(reportName);
    const std::string messages = capture.finish();

    require(readBytes(reportName) == report, "the scanned file is left as it was");
    if (report.compare(0, kReportFirstLine.size(), kReportFirstLine) != 0) {
        require(status == 1 && std::count(messages.begin(), messages.end(), '\n') == 1,
                "a file that is no report is refused in one line");
        require(FuzzFolder::names() == std::set<std::string>{"report.htm"}, "a refused file makes no output");
        return;
    }
    require(status == 0, "a scan ends with status 0");
    requireStatusAndMessages(status, messages, "boldpick", false);
    const std::string values = readBytes(FuzzFolder::file("reportVSK.dat"));
    require(values.size() % 7 == 0, "the output is a multiple of 7 bytes");
    require(values == referenceScan(report), "the output is the five bytes after every marker");
    require(FuzzFolder::names() == std::set<std::string>{"report.htm", "reportVSK.dat"}, "no file but the output is made");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string report(reinterpret_cast<const char*>(data), size);
    checkRun(report);
    if (report.compare(0, kReportFirstLine.size(), kReportFirstLine) != 0) checkRun(kReportFirstLine + report);
    return 0;
}
