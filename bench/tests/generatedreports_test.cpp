// veskalor's reports of generated case files are the same bytes with the
// solver's shortcuts on and off (the run's date and time aside). The files
// hold DESIGN sets whose search ends at the trial bound and ANALYSIS sets that
// run every cycle, where the shortcuts skip most of the work.
#include <string>

#include "casegenrun.h"
#include "runsupport.h"
#include "veskalor.h"

namespace {

struct GeneratedFile {
    const char* args;
    const char* message;  // a message that some set of the report must carry
};

struct Variant {
    const char* what;
    SolverShortcuts shortcuts;
};

// The report without its third line, which holds the run's date and time.
std::string withoutRunLine(const std::string& report) {
    const std::size_t second = report.find("\r\n") + 2;
    const std::size_t third = report.find("\r\n", second) + 2;
    const std::size_t fourth = report.find("\r\n", third);
    return report.substr(0, third) + report.substr(fourth + 2);
}

std::string reportWith(const SolverShortcuts& shortcuts) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(runVeskalor("generated.txt", nullptr, shortcuts), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return withoutRunLine(readBytes("generated.HTM"));
}

// The first line at which two reports differ, for the failure message.
std::string firstDifference(const std::string& got, const std::string& want) {
    const std::vector<std::string> a = linesOf(got), b = linesOf(want);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
        if (x != y) return "line " + std::to_string(i + 1) + ": " + x + " instead of " + y;
    }
    return "";
}

using GeneratedReports = InRunFolder;

TEST_F(GeneratedReports, AreTheSameWithTheShortcutsOnAndOff) {
    const GeneratedFile files[] = {
        {"--sets 120 --sets-per-case 10 --kinds 12 --seed 1 --mode design", "Solution for Xn(1) is nonconvergent"},
        {"--sets 300 --sets-per-case 10 --kinds 30 --seed 2 --mode analysis", "Solution for BETA is nonconvergent"},
    };
    const Variant variants[] = {
        {"both shortcuts", {true, true}},
        {"repeated states only", {true, false}},
        {"clamped tails only", {false, true}},
    };
    for (const GeneratedFile& file : files) {
        SCOPED_TRACE(file.args);
        const CasegenOutput generated = casegen(file.args);
        ASSERT_EQ(generated.status, 0);
        writeBytes("generated.txt", generated.out);
        const std::string full = reportWith({false, false});
        EXPECT_NE(full.find(file.message), std::string::npos);
        for (const Variant& variant : variants) {
            const std::string report = reportWith(variant.shortcuts);
            EXPECT_TRUE(report == full) << variant.what << ", " << firstDifference(report, full);
        }
    }
}

}  // namespace
