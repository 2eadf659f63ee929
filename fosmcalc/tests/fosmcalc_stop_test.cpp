// fosmcalc stops beginning cases and sets when its case file has nothing left
// or its work budget is spent; what it wrote up to then stays, and it exits 1.
#include "fosmcalc/fosmcalc.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/runsupport.h"
#include "caseinput/runbudget.h"

namespace {

struct EndOfDataCase {
    const char* fixture;
    std::string expected;    // the whole output file
    std::string diagnostic;  // after "fosmcalc: case file '<name>' ended early, "
};

TEST(FosmcalcStop, EndOfData) {
    const EndOfDataCase cases[] = {
        // The case count itself finds nothing: no case, an empty output.
        {"empty.txt", "", "before its first case"},
        // The file ends after two of three values: the set under way is
        // finished with a 0 for Xn(3), the second set does not begin.
        {"endsinset.txt", " 6.32\r\n", "during case 1 of 1"},
        // 32767 cases announced, one given: case 2 reads its empty lines and
        // no further case begins (and the 16-bit counter never wraps).
        {"manycases.txt", " 4.00\r\n", "during case 2 of 32767"},
    };
    for (const EndOfDataCase& c : cases) {
        RunFolder folder;
        const std::string caseFile = folder.copyFixture(c.fixture, "case.txt");
        RunResult run = runCapturingStderr([&] { return runFosmcalc(caseFile); });
        EXPECT_EQ(run.status, 1) << c.fixture;
        EXPECT_EQ(run.diagnostics, "fosmcalc: case file '" + caseFile + "' ended early, " + c.diagnostic + "\n") << c.fixture;
        EXPECT_EQ(readBytes(folder.path("caseFOSM.dat")), c.expected) << c.fixture;
    }
}

struct BudgetCase {
    long long maxCases;
    long long maxSets;
    std::string expected;
    std::string diagnostic;  // empty when the budget is not spent
};

// The worked example has 2 cases and 3 sets: a budget of exactly that much is
// not spent; less stops before the first case or set it does not allow, and
// no case begins after that (one set only: case 2 never begins).
TEST(FosmcalcStop, WorkBudget) {
    const BudgetCase cases[] = {
        {-1, -1, " 0.41\r\n 0.43\r\n 3.13\r\n", ""},
        {2, 3, " 0.41\r\n 0.43\r\n 3.13\r\n", ""},
        {1, -1, " 0.41\r\n 0.43\r\n", "during case 1 of 2"},
        {-1, 1, " 0.41\r\n", "during case 1 of 2"},
        {0, -1, "", "before its first case"},
    };
    for (const BudgetCase& c : cases) {
        RunFolder folder;
        const std::string caseFile = folder.copySharedFixture("example.txt");
        RunBudget budget;
        budget.maxCases = c.maxCases;
        budget.maxSets = c.maxSets;
        RunResult run = runCapturingStderr([&] { return runFosmcalc(caseFile, &budget); });
        const bool spent = !c.diagnostic.empty();
        const std::string what = std::to_string(c.maxCases) + " cases, " + std::to_string(c.maxSets) + " sets";
        EXPECT_EQ(budget.spent, spent) << what;
        EXPECT_EQ(run.status, spent ? 1 : 0) << what;
        EXPECT_EQ(run.diagnostics, spent ? "fosmcalc: work budget spent, " + c.diagnostic + "\n" : "") << what;
        EXPECT_EQ(readBytes(folder.path("exampleFOSM.dat")), c.expected) << what;
    }
}

}  // namespace
