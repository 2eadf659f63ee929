// Counts are 16-bit numbers: a count of 32,768 or more in size reads as
// another number (40000 as -25536), which is the reading rule and stays. The
// programs say where that happens and what the count became. veskalor
// counts its cases with a real, fosmcalc with a 16-bit number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/robustness/programrun.h"

namespace {

const std::string kHeadAndVariable = "title\r\nANALYSIS 1 1 1 3\r\nR NORMAL 1 0.1 1\r\n2\r\n";

struct Case {
    const char* what;
    Program program;
    std::string caseFile;
    int status;
    std::string diagnostics;
    long indexLines;  // fosmcalc: the lines of its index file
};

const Case kCases[] = {
    {"a set count of 40000", kVeskalor, "1\r\ntitle\r\nANALYSIS 1 1 40000 3\r\nR NORMAL 1 0.1 1\r\n", 0,
     "veskalor: warning: case file 'case.txt', case 1, line 3: the set count 40000 reads as -25536: no set is run\n", 0},
    {"a set count of 40000", kFosmcalc, "1\r\ntitle\r\nANALYSIS 1 1 40000 3\r\nR NORMAL 1 0.1 1\r\n", 0,
     "fosmcalc: warning: case file 'case.txt', case 1, line 3: the set count 40000 reads as -25536: no set is run\n",
     0},
    {"a variable count of 65537", kVeskalor, "1\r\ntitle\r\nANALYSIS 65537 1 1 3\r\nR NORMAL 1 0.1 1\r\n2\r\n", 0,
     "veskalor: warning: case file 'case.txt', case 1, line 3: the variable count 65537 reads as 1\n", 0},
    {"a variable count of 65537", kFosmcalc, "1\r\ntitle\r\nANALYSIS 65537 1 1 3\r\nR NORMAL 1 0.1 1\r\n2\r\n", 0,
     "fosmcalc: warning: case file 'case.txt', case 1, line 3: the variable count 65537 reads as 1\n", 1},
    // Counts are rounded first; a count beyond 15 digits is shown in
    // exponent form.
    {"counts of -65535.6 and 1e30", kVeskalor, "1\r\ntitle\r\nANALYSIS -65535.6 1 1e30 3\r\n", 0,
     "veskalor: warning: case file 'case.txt', case 1, line 3: the variable count -65536 reads as 0: the case has"
     " no variables\n"
     "veskalor: warning: case file 'case.txt', case 1, line 3: the set count 1e+30 reads as 0: no set is run\n", 0},
    {"a case count of 65537", kFosmcalc, "65537\r\n" + kHeadAndVariable, 0,
     "fosmcalc: warning: case file 'case.txt', line 1: the case count 65537 reads as 1\n", 1},
    {"a case count of 40000", kFosmcalc, "40000\r\n" + kHeadAndVariable, 0,
     "fosmcalc: warning: case file 'case.txt', line 1: the case count 40000 reads as -25536: no case is run\n"
     "fosmcalc: warning: case file 'case.txt', line 2: bytes stand after the last case that the case count"
     " announces; they are left unread\n",
     0},
    // veskalor's case count is a real: 65537 cases are announced.
    {"a case count of 65537", kVeskalor, "65537\r\n" + kHeadAndVariable, 1,
     "veskalor: case file 'case.txt' ended early, during case 2 of 65537\n", 0},
    {"counts below 32768", kFosmcalc, "1\r\ntitle\r\nANALYSIS 1 1 32767.4 3\r\nR NORMAL 1 0.1 1\r\n", 1,
     "fosmcalc: case file 'case.txt' ended early, during case 1 of 1\n", 1},
};

TEST(CountWarnings, ACountThatReadsAsAnotherNumberIsTold) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.program.label) + ": " + c.what);
        RunFolder folder;
        writeBytes(folder.path("case.txt"), c.caseFile);
        const ProgramOutcome run = runProgram(c.program, "case.txt", folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.diagnostics, c.diagnostics);
        if (c.program.label == std::string("fosmcalc")) {
            const std::string index = readBytes(folder.path("caseFOSM.dat"));
            EXPECT_EQ(static_cast<long>(std::count(index.begin(), index.end(), '\n')), c.indexLines);
        }
    }
}

}  // namespace
