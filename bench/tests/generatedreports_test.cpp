// veskalor's reports of generated case files are the same bytes with the
// solver's shortcuts on and off, and with any number of threads (the run's
// date and time aside). The files hold DESIGN sets whose search stalls or
// ends at the trial bound and ANALYSIS sets that run every cycle, where the
// shortcuts skip most of the work, cases of 2 to 7 variables, a case of no
// sets, and a file that ends in the middle of a set.
#include <string>

#include "veskalor/veskalor.h"
#include "bench/tests/casegenrun.h"
#include "tests/support/runsupport.h"

namespace {

struct GeneratedFile {
    const char* args;
    const char* message;  // a message that some set of the report must carry
};

// What a run on generated.txt gave: its status, its diagnostics and its
// report without the run line.
struct Outcome {
    int status;
    std::string diagnostics;
    std::string report;
};

Outcome runOnGenerated(const SolverShortcuts& shortcuts, const RunOptions& options = {}) {
    const RunResult run = runCapturingStderr([&] { return runVeskalor("generated.txt", nullptr, shortcuts, options); });
    return {run.status, run.diagnostics, withoutRunLine(readBytes("generated.HTM"))};
}

void expectSameRun(const Outcome& got, const Outcome& want, const std::string& what) {
    EXPECT_EQ(got.status, want.status) << what;
    EXPECT_EQ(got.diagnostics, want.diagnostics) << what;
    EXPECT_TRUE(got.report == want.report) << what << ", " << firstDifference(got.report, want.report);
}

std::string generated(const std::string& args) {
    const CasegenOutput run = casegen(args);
    EXPECT_EQ(run.status, 0) << args;
    return run.out;
}

using GeneratedReports = InRunFolder;

TEST_F(GeneratedReports, AreTheSameWithTheShortcutsOnAndOff) {
    struct Variant {
        const char* what;
        SolverShortcuts shortcuts;
    };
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
        writeBytes("generated.txt", generated(file.args));
        const Outcome full = runOnGenerated({false, false});
        EXPECT_EQ(full.status, 0);
        EXPECT_NE(full.report.find(file.message), std::string::npos);
        for (const Variant& variant : variants) expectSameRun(runOnGenerated(variant.shortcuts), full, variant.what);
    }
}

// The file with more cases after its others.
std::string withCases(const std::string& file, int count, const std::string& cases) {
    const std::size_t countEnd = file.find("\r\n");
    return std::to_string(std::stoi(file.substr(0, countEnd)) + count) + file.substr(countEnd) + cases;
}

// A case of no sets, and one whose two DESIGN searches run to the trial bound
// without stalling.
const char* const kAddedCases =
    "A case of no sets\r\nANALYSIS 2 1 0\r\nR NORMAL 1.1 0.1 0.9\r\nS NORMAL 1.0 0.2 1.2\r\n"
    "Searches that run every trial\r\nDESIGN 2 1 2 5.73\r\nR GAMMA 1.035 0.062 0.9\r\nS GUMBEL 0.879 0.279 1.2\r\n"
    "1.050 0.935\r\n1.598 1.438\r\n";

TEST_F(GeneratedReports, AreTheSameWithAnyNumberOfThreads) {
    struct ThreadsCase {
        const char* what;
        std::string file;
        int status;
    };
    const std::string mixed = generated("--sets 300 --sets-per-case 7 --seed 4 --mode mixed --most-loads 6");
    const ThreadsCase cases[] = {
        {"ANALYSIS, 2 to 7 variables",
         generated("--sets 400 --sets-per-case 10 --kinds 40 --seed 3 --mode analysis --most-loads 6"), 0},
        {"DESIGN with searches that stall and that run to the trial bound, and a case of no sets",
         withCases(generated("--sets 120 --sets-per-case 10 --kinds 12 --seed 1 --mode design"), 2, kAddedCases), 0},
        {"both modes, the file cut in the middle of a set line", mixed.substr(0, mixed.size() * 11 / 20), 1},
    };
    for (const ThreadsCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("generated.txt", c.file);
        const Outcome one = runOnGenerated({}, RunOptions{1});
        EXPECT_EQ(one.status, c.status) << one.diagnostics;
        for (int threads : {2, 8}) expectSameRun(runOnGenerated({}, RunOptions{threads}), one, std::to_string(threads) + " threads");
    }
}

}  // namespace
