// The summary page beside the report: written only when asked, it changes no
// byte of the report, and it is opened and held with the report before
// either is emptied, so a run that cannot open it touches neither.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "veskalor/veskalor.h"
#include "tests/support/runsupport.h"
#include "tests/support/summarydom.h"

namespace {

RunOptions summaryOptions(bool byRatio = false) {
    RunOptions options;
    options.summary = true;
    options.summaryByRatio = byRatio;
    return options;
}

// The report's lines without line 3, which holds the run's date and time.
std::vector<std::string> withoutRunLine(const std::string& report) {
    std::vector<std::string> lines = linesOf(report);
    if (lines.size() > 2) lines.erase(lines.begin() + 2);
    return lines;
}

using SummaryRun = InRunFolder;

TEST_F(SummaryRun, IsWrittenOnlyWhenAskedAndChangesNoByteOfTheReport) {
    writeBytes("example.txt", sharedFixtureBytes("example.txt"));
    ASSERT_EQ(runVeskalor("example.txt"), 0);
    EXPECT_EQ(folder_.names(), (std::set<std::string>{"example.txt", "example.HTM"}));
    const std::string plain = readBytes("example.HTM");

    const RunResult run = runCapturingStderr([] { return runVeskalor("example.txt", nullptr, {}, summaryOptions()); });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.diagnostics, "");
    EXPECT_EQ(withoutRunLine(readBytes("example.HTM")), withoutRunLine(plain));
    const std::string page = readBytes("example-summary.html");
    EXPECT_NE(page.find("<title>Summary of example.txt</title>"), std::string::npos);
    EXPECT_EQ(countOf(page, "<section class=\"case\""), 2u);
    EXPECT_NE(caseSectionOf(page, 1).find("Beam B1 - dead and live load"), std::string::npos);
    EXPECT_NE(caseSectionOf(page, 1).find(">Set number</text>"), std::string::npos);
}

TEST_F(SummaryRun, ChartsAgainstTheLoadRatioWhenAsked) {
    writeBytes("example.txt", sharedFixtureBytes("example.txt"));
    ASSERT_EQ(runVeskalor("example.txt", nullptr, {}, summaryOptions(true)), 0);
    const std::string page = readBytes("example-summary.html");
    EXPECT_NE(caseSectionOf(page, 1).find(">Xn(2)/Xn(1)</text>"), std::string::npos);
    EXPECT_NE(caseSectionOf(page, 2).find(">Xn(2)/Xn(1)</text>"), std::string::npos);
}

// Another process holds one of the outputs: the run stops before it empties
// any, and both outputs keep the bytes they had.
TEST_F(SummaryRun, AnOutputInUseLeavesEveryOutputAsItWas) {
    for (const char* held : {"example-summary.html", "example.HTM"}) {
        SCOPED_TRACE(held);
        writeBytes("example.txt", sharedFixtureBytes("example.txt"));
        writeBytes("example.HTM", "old report");
        writeBytes("example-summary.html", "old page");
        const int handle = open(held, O_RDWR);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(flock(handle, LOCK_EX | LOCK_NB), 0);
        const RunResult run = runCapturingStderr([] { return runVeskalor("example.txt", nullptr, {}, summaryOptions()); });
        close(handle);
        EXPECT_EQ(run.status, 1);
        const std::string what = std::string(held) == "example.HTM" ? "report" : "summary page";
        EXPECT_EQ(run.diagnostics.rfind("veskalor: cannot open " + what + " '" + held + "': ", 0), 0u) << run.diagnostics;
        EXPECT_EQ(readBytes("example.HTM"), "old report");
        EXPECT_EQ(readBytes("example-summary.html"), "old page");
    }
}

}  // namespace

// Sets whose report value differs from the exact FORM solve are counted in
// the header and drawn with their exact value beside the report's.
TEST_F(SummaryRun, MarksTheSetsThatDifferFromTheExactCheck) {
    folder_.copyFixture("gumbelbeam.txt");
    ASSERT_EQ(runCapturingStderr([] { return runVeskalor("gumbelbeam.txt", nullptr, {}, summaryOptions()); }).status, 0);
    const std::string page = readBytes("gumbelbeam-summary.html");
    EXPECT_NE(page.find("<th>Differ from an exact FORM solve</th><td>5</td>"), std::string::npos);
    const std::string exactMarker = "l5,5l-5,5l-5,-5z";
    std::size_t drawn = 0;
    for (int number = 1; number <= 4; ++number) drawn += countOf(caseSectionOf(page, number), exactMarker);
    // Each ANALYSIS chart has one marker in its legend besides those of its sets.
    EXPECT_GT(drawn, 3u);
}

// Two DESIGN sets that did not settle stand far from the others (Xn(1) of
// 10.7 and 1.3e-5, PHIc of 0.364 and 231799): the value axes span the sets
// without a message and the exact values, and those two are drawn at the
// frame's edges, with an arrow outside the frame and their values in their
// titles.
TEST_F(SummaryRun, SetsFarOffTheAxisAreDrawnAtItsEdge) {
    struct Case {
        const char* panel;
        std::vector<double> sets;
        std::vector<double> beyond;  // above the axis, then below it
    };
    const Case cases[] = {
        {"xn1", {2.1227372, 2.6957655, 2.324347, 2.267191}, {10.6726, 1.33602e-05}},
        {"phic", {1.085, 1.114, 1.175, 1.04}, {231799, 0.364}},
    };
    folder_.copyFixture("wildsets.txt");
    ASSERT_EQ(runCapturingStderr([] { return runVeskalor("wildsets.txt", nullptr, {}, summaryOptions()); }).status, 0);
    const std::string section = caseSectionOf(readBytes("wildsets-summary.html"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        const PanelView panel = panelOf(section, c.panel);
        ASSERT_GE(panel.tickValues.size(), 4u);
        EXPECT_LT(panel.tickValues.back() - panel.tickValues.front(), 2.0);
        ASSERT_EQ(panel.sets.size(), c.sets.size());
        for (std::size_t i = 0; i < c.sets.size(); ++i) EXPECT_NEAR(panel.sets[i], c.sets[i], 0.005) << i;
        ASSERT_EQ(panel.messages.size(), 2u);
        ASSERT_EQ(panel.beyondYs.size(), 2u);
        EXPECT_EQ(panel.outwardMarks, 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::size_t k = panel.messages[i] > panel.tickValues.back() ? 0 : 1;
            EXPECT_NEAR(panel.messages[i], c.beyond[k], 1e-5 * c.beyond[k]) << i;
            EXPECT_NEAR(panel.beyondYs[i], k == 0 ? panel.frameTop : panel.frameBottom, 0.05) << i;
        }
    }
    EXPECT_NE(section.find("4 points lie beyond the value axis"), std::string::npos);
}
