// The programs' messages where standard error is not as a terminal leaves
// it: a pipe whose reader has gone, and messages that name files with
// control bytes in them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/robustness/programrun.h"

namespace {

TEST(StandardStreams, AStandardErrorNobodyReadsChangesOnlyTheMessages) {
    // The pipe's reader is gone: a write to it is refused, and must not end
    // the program by SIGPIPE.
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.label);
        RunFolder folder;
        const ProgramOutcome run = runProgram(program, program.input, folder, -1, [] {
            int ends[2];
            if (pipe(ends) != 0) _exit(122);
            close(ends[0]);
            dup2(ends[1], STDERR_FILENO);
            close(ends[1]);
        });
        EXPECT_EQ(run.status, 1);  // the input is missing
        EXPECT_TRUE(folder.isEmpty());
    }
}

TEST(StandardStreams, ControlBytesOfANameAreShownSoTheMessageIsOneLine) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.label);
        RunFolder folder;
        const ProgramOutcome run = runProgram(program, std::string("a\x01") + "b\r\nc\x7f.txt", folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.messageLines(program), 1) << run.diagnostics;
        EXPECT_NE(run.diagnostics.find("'a\\x01b\\x0D\\x0Ac\\x7F.txt'"), std::string::npos) << run.diagnostics;
    }
}

}  // namespace
