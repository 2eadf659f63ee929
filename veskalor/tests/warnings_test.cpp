// Case files that read without error but likely not as their writer meant:
// each gives its warnings on standard error, and a report of the same bytes
// as before the warnings existed (the fixture's stored report, apart from
// the date and time of line 3).
#include "veskalor/veskalor.h"
#include "tests/support/runsupport.h"

namespace {

// The report with the date and time at the end of line 3 blanked.
std::string withoutRunTime(std::string report) {
    const std::size_t end = report.find("\r\n", report.find("\r\n", report.find("\r\n") + 2) + 2);
    if (end != std::string::npos && end >= 19) report.replace(end - 19, 19, 19, '#');
    return report;
}

struct Case {
    const char* fixture;  // in fixtures/warnings, with its stored report NAME.HTM
    int status;
    const char* diagnostics;
};

const Case kCases[] = {
    {"lonelf", 1,
     "veskalor: warning: case file 'lonelf.txt' holds 2 LF without CR before it, the first in line 6: lines end at CR,"
     " never at a lone LF, so these are read as blanks or as part of a line; convert the file with sed 's/$/\\r/' or unix2dos\n"
     "veskalor: warning: 1 of 1 sets did not converge; their blocks in lonelf.HTM begin with the message\n"
     "veskalor: case file 'lonelf.txt' ended early, during case 1 of 1\n"},
    {"nocr", 1,
     "veskalor: warning: case file 'nocr.txt' holds 6 LF without CR before it, the first in line 1: lines end at CR,"
     " never at a lone LF, so these are read as blanks or as part of a line; convert the file with sed 's/$/\\r/' or unix2dos\n"
     "veskalor: case file 'nocr.txt' ended early, during case 1 of 1; it holds no CR, and lines end at CR, never at a lone LF\n"},
    {"bom", 0,
     "veskalor: warning: case file 'bom.txt' begins with a UTF-8 byte-order mark, which is read as part of the case"
     " count; save the file without it\n"
     "veskalor: warning: case file 'bom.txt', line 2: bytes stand after the last case that the case count announces;"
     " they are left unread\n"},
    // LOGNORMAL and WEIBULL select by containment: no warning.
    {"distword", 0,
     "veskalor: warning: case file 'distword.txt', case 2, line 9: distribution word 'LOGNROMAL' of variable 1"
     " selects no distribution; the variable is solved as NORMAL, kept from an earlier case\n"
     "veskalor: warning: 1 of 2 sets did not converge; their blocks in distword.HTM begin with the message\n"},
    // Analysis and design select their modes: no warning.
    {"modeword", 0,
     "veskalor: warning: case file 'modeword.txt', case 1, line 3: mode word 'ANALIZE' begins with neither ANALYS"
     " nor DESIG; DESIGN was taken\n"},
    {"caseend", 0,
     "veskalor: warning: case file 'caseend.txt', case 1, line 9: the case's last value does not end its line; the"
     " rest of line 9 becomes the title of the next case (a set short or long by a value shifts every value after"
     " it)\n"
     "veskalor: warning: 1 of 4 sets did not converge; their blocks in caseend.HTM begin with the message\n"},
    {"lastcaseend", 0,
     "veskalor: warning: case file 'lastcaseend.txt', case 1, line 6: the case's last value does not end its line;"
     " the rest of line 6 is left unread (a set short or long by a value shifts every value after it)\n"
     "veskalor: warning: case file 'lastcaseend.txt', line 6: bytes stand after the last case that the case count"
     " announces; they are left unread\n"},
    // Blank lines, blanks and tabs after the last case are no bytes of note.
    {"aftercases", 0,
     "veskalor: warning: case file 'aftercases.txt', line 9: bytes stand after the last case that the case count"
     " announces; they are left unread\n"},
    // What stands after a byte 26 is not read at all.
    {"endmark", 0, ""},
    // Twelve of one kind: ten told, then the count of the rest.
    {"manytypos", 0,
     "veskalor: warning: case file 'manytypos.txt', case 1, line 4: distribution word 'LOGNROM' of variable 1"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 1, line 5: distribution word 'NORMAAL' of variable 2"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 1, line 6: distribution word 'GUMBLE' of variable 3"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 1, line 7: distribution word 'WIND' of variable 4"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 2, line 11: distribution word 'LOGNROM' of variable 1"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 2, line 12: distribution word 'NORMAAL' of variable 2"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 2, line 13: distribution word 'GUMBLE' of variable 3"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 2, line 14: distribution word 'WIND' of variable 4"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 3, line 18: distribution word 'LOGNROM' of variable 1"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: case file 'manytypos.txt', case 3, line 19: distribution word 'NORMAAL' of variable 2"
     " selects no distribution; the variable is solved as NORMAL\n"
     "veskalor: warning: 2 more warnings of distribution words not shown\n"},
};

using Warnings = InRunFolder;

TEST_F(Warnings, EachIsToldAndTheReportKeepsItsBytes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fixture);
        const std::string name = c.fixture;
        folder_.copyFixture("warnings/" + name + ".txt", name + ".txt");
        const RunResult run = runCapturingStderr([&] { return runVeskalor(name + ".txt"); });
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.diagnostics, c.diagnostics);
        EXPECT_EQ(withoutRunTime(readBytes(name + ".HTM")), withoutRunTime(fixtureBytes("warnings/" + name + ".HTM")));
    }
}

// A mode word with line feeds in it is shown with them escaped, so the
// warning stays one line.
TEST_F(Warnings, ControlBytesOfAWordAreEscaped) {
    writeBytes("case.txt", "1\r\ntitle\r\nANA\nLYSIS 1 1 1 3\r\nR NORMAL 1 0.1 1\r\n2\r\n");
    const RunResult run = runCapturingStderr([] { return runVeskalor("case.txt"); });
    EXPECT_EQ(run.diagnostics,
              "veskalor: warning: case file 'case.txt' holds 1 LF without CR before it, the first in line 3: lines end"
              " at CR, never at a lone LF, so these are read as blanks or as part of a line; convert the file with sed 's/$/\\r/'"
              " or unix2dos\n"
              "veskalor: warning: case file 'case.txt', case 1, line 3: mode word 'ANA\\x0ALYSIS' begins with neither"
              " ANALYS nor DESIG; DESIGN was taken\n"
              "veskalor: warning: 1 of 1 sets did not converge; their blocks in case.HTM begin with the message\n");
}

}  // namespace
