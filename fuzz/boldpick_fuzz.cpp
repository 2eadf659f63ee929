// Whole runs of boldpick on any file, in process.
//
// Holds for every input:
// - the run ends with status 0 and says nothing;
// - the output equals a plain scan of the input: for every position where
//   "<b>" lies wholly within the file, the five bytes after it (bytes 0
//   beyond the end) and the line end; so it is a multiple of 7 bytes long;
// - the scanned file is left as it was, and no file but the output is made.
#include <cstdint>
#include <set>
#include <string>

#include "boldpick.h"
#include "fuzzsupport.h"

using namespace fuzzsupport;

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string report(reinterpret_cast<const char*>(data), size);
    const std::string reportName = FuzzFolder::file("report.htm");
    FuzzFolder::removeAll();
    writeBytes(reportName, report);

    StderrCapture capture;
    const int status = runBoldpick(reportName);
    const std::string messages = capture.finish();

    require(status == 0 && messages.empty(), "a scan ends with status 0 and says nothing");
    const std::string values = readBytes(FuzzFolder::file("reportVSK.dat"));
    require(values.size() % 7 == 0, "the output is a multiple of 7 bytes");
    require(values == referenceScan(report), "the output is the five bytes after every marker");
    require(readBytes(reportName) == report, "the scanned file is left as it was");
    require(FuzzFolder::names() == std::set<std::string>{"report.htm", "reportVSK.dat"}, "no file but the output is made");
    return 0;
}
