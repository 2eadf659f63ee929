// fosmcalc tells the warnings about the case file's line ends, its
// byte-order mark and the ends of its cases (it takes neither mode nor
// distribution words), and writes the same index file as before.
#include "fosmcalc/fosmcalc.h"
#include "tests/support/runsupport.h"

namespace {

// One row is one whole run: the fixture name gives the input file, the output file to read and the
// stored bytes to compare it with.
struct Case {
    const char* fixture;  // in fixtures/warnings, with its stored NAMEFOSM.dat
    // Warnings alone leave this at 0; it is 1 in the rows whose case file also ends early.
    int status;
    // The entire standard error text, matched exactly, so the order of the messages and each
    // closing newline count.
    const char* diagnostics;
};

const Case kCases[] = {
    {"lonelf", 1,
     "fosmcalc: warning: case file 'lonelf.txt' holds 2 LF without CR before it, the first in line 6: lines end at CR,"
     " never at a lone LF, so these are read as blanks or as part of a line; convert the file with sed 's/$/\\r/' or unix2dos\n"
     "fosmcalc: case file 'lonelf.txt' ended early, during case 1 of 1\n"},
    {"nocr", 1,
     "fosmcalc: warning: case file 'nocr.txt' holds 6 LF without CR before it, the first in line 1: lines end at CR,"
     " never at a lone LF, so these are read as blanks or as part of a line; convert the file with sed 's/$/\\r/' or unix2dos\n"
     "fosmcalc: case file 'nocr.txt' ended early, during case 1 of 1; it holds no CR, and lines end at CR, never at a lone LF\n"},
    {"bom", 0,
     "fosmcalc: warning: case file 'bom.txt' begins with a UTF-8 byte-order mark, which is read as part of the case"
     " count; save the file without it\n"
     "fosmcalc: warning: case file 'bom.txt', line 2: bytes stand after the last case that the case count announces;"
     " they are left unread\n"},
    {"caseend", 0,
     "fosmcalc: warning: case file 'caseend.txt', case 1, line 9: the case's last value does not end its line; the"
     " rest of line 9 becomes the title of the next case (a set short or long by a value shifts every value after"
     " it)\n"},
    {"aftercases", 0,
     "fosmcalc: warning: case file 'aftercases.txt', line 9: bytes stand after the last case that the case count"
     " announces; they are left unread\n"},
};

using FosmcalcWarnings = InRunFolder;

// All rows share one run folder, so each fixture needs its own name to keep its files apart.
TEST_F(FosmcalcWarnings, EachIsToldAndTheIndexFileKeepsItsBytes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fixture);
        const std::string name = c.fixture;
        folder_.copyFixture("warnings/" + name + ".txt", name + ".txt");
        // The bare name is passed because the messages quote it as given: 'lonelf.txt' would not
        // match if a folder stood before it.
        const RunResult run = runCapturingStderr([&] { return runFosmcalc(name + ".txt"); });
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.diagnostics, c.diagnostics);
        // Checked for status 1 too: a run that ends early must still leave its stored output, here
        // lonelfFOSM.dat for lonelf.txt.
        EXPECT_EQ(readBytes(name + "FOSM.dat"), fixtureBytes("warnings/" + name + "FOSM.dat"));
    }
}

}  // namespace
