// fosmcalc on small case files: the index of every set, one " #.##" line each.
#include "fosmcalc/fosmcalc.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/runsupport.h"

namespace {

struct IndexCase {
    const char* fixture;
    std::string expected;  // the whole output file
};

TEST(FosmcalcIndex, WorkedExampleGivesTheReferenceBytes) {
    RunFolder folder;
    const std::string caseFile = folder.copySharedFixture("example.txt");
    EXPECT_EQ(runFosmcalc(caseFile), 0);
    EXPECT_EQ(readBytes(folder.path("exampleFOSM.dat")), fixtureBytes("exampleFOSM.dat"));
    EXPECT_EQ(fixtureBytes("exampleFOSM.dat"), " 0.41\r\n 0.43\r\n 3.13\r\n");
}

// Every case file here matches its counts, so each run ends with status 0.
// The runs share one process: a record that leaked from run to run would show
// in the last rows, whose slot 1 must start at 0.
TEST(FosmcalcIndex, CasesAndSets) {
    const IndexCase cases[] = {
        // One variable: the sums are 0 and the index is 1 / C.O.V. for any Xn.
        {"onevariable.txt", " 8.00\r\n 8.00\r\n"},
        // Signs are kept: (-2 - 1) / sqrt(0.05), then (2 + 1) / sqrt(0.05).
        {"negativenominal.txt", " -13.42\r\n 13.42\r\n"},
        // A case without sets writes nothing and reads no set values.
        {"setcountzero.txt", " 4.00\r\n"},
        // Type 7, factor 0 on D: Xn(1) = (3 * 0 + 1 * 2) / 1 = 2; D leaves the
        // mean of G but keeps its variance: (2 - 1) / sqrt(0.04 + 0.09 + 0.01).
        {"factor7zero.txt", " 2.67\r\n"},
        // Type 7, factor -0.5 on W: Xn(1) = (4 - 1) / 2 = 1.5; W is added:
        // (1.5 - (4 - 2)) / sqrt(0.0225 + 0.16 + 0.04).
        {"factor7negative.txt", " -1.06\r\n"},
        // Type 1: the negative factor has no effect, L is subtracted.
        {"factor1negative.txt", " 6.32\r\n"},
        // The mode word is not read: DESIGN with type 7 still derives Xn(1),
        // without rounding it to 1.644.
        {"design7.txt", " 3.13\r\n"},
        // The second case uses slots 1 and 2 only, not the 1s left in 3 and 4.
        {"fewervariables.txt", " 6.90\r\n 6.32\r\n"},
        // Header field 2: 2.5 gives 2 variables, 3.5 gives 4 (ties to even).
        {"halfcounts.txt", " 6.32\r\n 2.29\r\n"},
        // The type code is rounded ties to even before it is compared with 7:
        // 6.5 gives 6 and 7.5 gives 8 (no derivation, 3 / sqrt(0.29)), 7.4
        // gives 7 (Xn(1) = 2 * 1.8 / 0.9 = 4, then 2 / sqrt(0.2)).
        {"typecoderounded.txt", " 5.57\r\n 5.57\r\n 4.47\r\n"},
        // The case count is a 16-bit count rounded ties to even, not a real
        // that a loop counts up to: 3.5 gives 4 cases.
        {"casecounthalf.txt", " 2.00\r\n 4.00\r\n 8.00\r\n 16.00\r\n"},
        // No variables (0, then -3) after a case: slot 1's mean 3 and variance
        // 0.09 carry over, slot 2 does not enter.
        {"novariablesafter.txt", " 6.32\r\n 10.00\r\n 10.00\r\n 10.00\r\n"},
        // No variables in the first case: 0 / 0, not a number, renders as 0.
        {"novariablesfirst.txt", " 0.00\r\n 0.00\r\n"},
    };
    for (const IndexCase& c : cases) {
        RunFolder folder;
        const std::string caseFile = folder.copyFixture(c.fixture, "case.txt");
        RunResult run = runCapturingStderr([&] { return runFosmcalc(caseFile); });
        EXPECT_EQ(run.status, 0) << c.fixture;
        EXPECT_EQ(run.diagnostics, "") << c.fixture;
        EXPECT_EQ(readBytes(folder.path("caseFOSM.dat")), c.expected) << c.fixture;
    }
}

// The rows grow to the count: 30000 variable lines and 30000 values per set,
// the last variable the only load; the next case reads in step after it and
// the following case without variables finds slot 1 of the second case.
TEST(FosmcalcIndex, ThirtyThousandVariables) {
    std::string bytes = "3\r\nWide\r\nANALYSIS 30000 1 1 3\r\nR NORMAL 1 0.25 1\r\n";
    for (int j = 2; j <= 30000; ++j) bytes += "X NORMAL 1 0 1\r\n";
    bytes += "2";
    for (int j = 2; j < 30000; ++j) bytes += " 0";
    bytes += " 1\r\nNarrow\r\nANALYSIS 1 1 1 3\r\nR NORMAL 1 0.125 1\r\n7\r\nNone\r\nANALYSIS 0 1 1 3\r\n";
    RunFolder folder;
    writeBytes(folder.path("wide.txt"), bytes);
    EXPECT_EQ(runFosmcalc(folder.path("wide.txt")), 0);
    // (2 - 1) / 0.5, then 1 / 0.125 twice.
    EXPECT_EQ(readBytes(folder.path("wideFOSM.dat")), " 2.00\r\n 8.00\r\n 8.00\r\n");
}

}  // namespace
