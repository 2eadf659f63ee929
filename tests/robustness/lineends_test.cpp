// A line of a case file ends at CR, whether or not an LF follows it: a file
// whose lines end at a lone CR, or at CR LF and lone CR by turns, runs as its
// CR LF form does, in both programs that read case files, with no warning.
#include <gtest/gtest.h>

#include <string>

#include "tests/robustness/programrun.h"

namespace {

// The bundled example with every CR LF line end after the first `keep`
// replaced: all of them when keep is 0, every other one when it is 1.
std::string withLoneCarriageReturns(const std::string& bytes, int keep) {
    std::string out;
    int line = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        out += bytes[at];
        if (bytes[at] != '\r' || at + 1 >= bytes.size() || bytes[at + 1] != '\n') continue;
        if (keep == 1 && line % 2 == 0) out += '\n';
        ++at;
        ++line;
    }
    return out;
}

struct Case {
    const char* what;
    int keep;
};

const Case kCases[] = {
    {"every line ends at a lone CR", 0},
    {"CR LF and lone CR by turns", 1},
};

// The output of a program on these case-file bytes, its run stamp blanked,
// after checking that the run ended well and said nothing.
std::string outputOn(const Program& program, const std::string& caseFile) {
    RunFolder folder;
    writeBytes(folder.path(program.input), caseFile);
    const ProgramOutcome run = runProgram(program, program.input, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.diagnostics, "");
    return withoutRunStamp(readBytes(folder.path(program.output)));
}

TEST(LineEnds, ALoneCarriageReturnEndsALine) {
    const std::string example = sharedFixtureBytes("example.txt");
    for (const Program& program : {kVeskalor, kFosmcalc}) {
        const std::string expected = outputOn(program, example);
        ASSERT_FALSE(expected.empty());
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(program.label) + ": " + c.what);
            const std::string caseFile = withLoneCarriageReturns(example, c.keep);
            ASSERT_EQ(caseFile.find('\n') == std::string::npos, c.keep == 0);
            EXPECT_EQ(outputOn(program, caseFile), expected);
        }
    }
}

}  // namespace
