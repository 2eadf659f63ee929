// The summary page of a run with many cases: the statistics table keeps a
// row for each of the first 1,000 cases and gathers the rest into one row,
// so that neither the run's memory nor the page grows with the number of
// cases. Each case has a title of 1 KB, which a row of every case would hold
// in memory and on the page.
#include <gtest/gtest.h>

#include <string>

#include "tests/robustness/programrun.h"
#include "tests/support/summarydom.h"

namespace {

std::string manyCases(long cases) {
    std::string file = std::to_string(cases) + "\r\n";
    const std::string title(1024, 'T');
    for (long n = 1; n <= cases; ++n)
        file += title + "\r\nANALYSIS 2 1 1 3\r\nR LOGNOR 1.1 0.1 0.9\r\nD NORMAL 1.05 0.1 1.2\r\n1.0 0.3\r\n";
    return file;
}

struct SummaryOutcome {
    long peakKilobytes;
    std::string page;
};

SummaryOutcome summaryRun(long cases) {
    RunFolder folder;
    writeBytes(folder.path("case.txt"), manyCases(cases));
    const ProgramOutcome run = runProgramWith(kVeskalor, {"--summary", "case.txt"}, folder);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    return {run.peakKilobytes, readBytes(folder.path("case-summary.html"))};
}

TEST(SummaryMemory, ManyCasesShareOneRowOfTheStatisticsTable) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory aside, so the peak shows every copy ever made";
#endif
    const SummaryOutcome few = summaryRun(2000);
    const SummaryOutcome many = summaryRun(20000);
    for (const auto& [cases, run] : {std::pair{2000, &few}, std::pair{20000, &many}}) {
        SCOPED_TRACE(cases);
        const std::string table = regionOf(run->page, "<table class=\"statistics\"", "</table>");
        EXPECT_EQ(countOf(table, "<td class=\"text\">BETA</td>"), 1001u);
        EXPECT_NE(table.find("<tr class=\"rest\"><td class=\"num\">1001 to " + std::to_string(cases) + "</td>"),
                  std::string::npos);
        EXPECT_NE(run->page.find("The table has a row for each of the first 1000 cases; the " +
                                 std::to_string(cases - 1000) + " cases after them share its last row."),
                  std::string::npos);
    }
    // A row for each of 18,000 more cases would add their 18 MB of titles to
    // the page and to the memory the run holds.
    EXPECT_LT(many.page.size(), few.page.size() + (1u << 20));
    EXPECT_LT(many.peakKilobytes, few.peakKilobytes + 8 * 1024)
        << "peak " << few.peakKilobytes << " kB, then " << many.peakKilobytes << " kB";
}

}  // namespace
