// The bundled two-case example against its reference report, byte for byte
// apart from the date and time of the run on line 3.
#include "veskalor/veskalor.h"
#include "tests/support/runsupport.h"

namespace {

// Whether a text has the layout of a pattern in which "9" stands for a digit.
bool hasLayout(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '9' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != pattern[i]) return false;
    return true;
}

// The report with the date and time of line 3 replaced by a fixed text,
// after checking that line 3 has the header layout.
std::string withoutRunTime(const std::string& report) {
    std::size_t begin = report.find("\r\n", report.find("\r\n") + 2) + 2;
    std::size_t end = report.find("\r\n", begin);
    std::string line3 = report.substr(begin, end - begin);
    EXPECT_TRUE(hasLayout(line3, "example.txt ==> veskalor => example.HTM   99-99-9999 99:99:99")) << line3;
    return report.substr(0, end - 19) + "MM-DD-YYYY hh:mm:ss" + report.substr(end);
}

using Golden = InRunFolder;

TEST_F(Golden, BundledExampleGivesTheReferenceReport) {
    writeBytes("example.txt", sharedFixtureBytes("example.txt"));
    const std::string reference = withoutRunTime(sharedFixtureBytes("example.HTM"));
    // Two runs in one process: each starts afresh.
    for (int run = 1; run <= 2; ++run) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(runVeskalor("  example.txt  "), 0) << "run " << run;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "run " << run;
        std::string report = withoutRunTime(readBytes("example.HTM"));
        EXPECT_EQ(report, reference) << "run " << run;
        if (report != reference) {
            std::vector<std::string> got = linesOf(report), want = linesOf(reference);
            for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
                std::string g = i < got.size() ? got[i] : "<none>", w = i < want.size() ? want[i] : "<none>";
                EXPECT_EQ(g, w) << "line " << i + 1;
            }
        }
    }
}

}  // namespace
