/*
 * Tests the pieces a run needs at its start: output names made from the input path, the command
 * text and the file name taken from it, the line on standard error, the guarding of the standard
 * descriptors, and the date and time texts. The name, command and clock checks walk tables of
 * cases. The two descriptor tests work on real descriptors: one points standard error at a
 * temporary file and puts it back, the other forks so that only the child loses its descriptors.
 */
#include "runtime/startup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/runsupport.h"
#include "runtime/clock.h"

namespace {

// ---- Output names ----------------------------------------------------------------

struct NameCase {
    const char* input;
    const char* report;  // veskalor
    const char* fosm;    // fosmcalc
    const char* values;  // boldpick
};

TEST(OutputNames, TheFirstDotOfTheFileNamePartDecides) {
    // The cut is at the first dot after the last slash: run.old.txt gives run, not run.old, while
    // the dots in sub.dir and ../a.b/c.d stay. A name without a dot is kept whole.
    const NameCase cases[] = {
        {"case1.txt", "case1.HTM", "case1FOSM.dat", "case1VSK.dat"},
        {"run.old.txt", "run.HTM", "runFOSM.dat", "runVSK.dat"},
        {"sub.dir/case.txt", "sub.dir/case.HTM", "sub.dir/caseFOSM.dat", "sub.dir/caseVSK.dat"},
        {"data", "data.HTM", "dataFOSM.dat", "dataVSK.dat"},
        {"sub.dir/data", "sub.dir/data.HTM", "sub.dir/dataFOSM.dat", "sub.dir/dataVSK.dat"},
        {"./case.txt", "./case.HTM", "./caseFOSM.dat", "./caseVSK.dat"},
        {"../a.b/c.d/report.htm", "../a.b/c.d/report.HTM", "../a.b/c.d/reportFOSM.dat", "../a.b/c.d/reportVSK.dat"},
        {"/abs/case1.TXT", "/abs/case1.HTM", "/abs/case1FOSM.dat", "/abs/case1VSK.dat"},
        {"case.", "case.HTM", "caseFOSM.dat", "caseVSK.dat"},
        {"has blank.txt", "has blank.HTM", "has blankFOSM.dat", "has blankVSK.dat"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(reportNameFor(c.input), c.report);
        EXPECT_EQ(outputNameFor(c.input, "FOSM.dat"), c.fosm);
        EXPECT_EQ(outputNameFor(c.input, "VSK.dat"), c.values);
    }
}

// ---- Command text and the file name ------------------------------------------------

struct CommandCase {
    std::vector<std::string> arguments;  // those after the program name
    std::string commandText;
    std::string fileName;  // obtainFileName with this command text
};

TEST(CommandText, ArgumentsJoinedBySingleBlanksAndTrimmedToTheName) {
    // An empty argument still brings its blank, so "", case.txt, "" join to " case.txt " and only
    // the file name loses the outer blanks. Quotes are kept as part of the name.
    const CommandCase cases[] = {
        {{}, "", ""},
        {{"case1.txt"}, "case1.txt", "case1.txt"},
        {{"  case1.txt  "}, "  case1.txt  ", "case1.txt"},
        {{"my", "case.txt"}, "my case.txt", "my case.txt"},
        {{"", "case.txt", ""}, " case.txt ", "case.txt"},
        {{"\tcase.txt"}, "\tcase.txt", "\tcase.txt"},  // a tab is not a blank
        {{"\"quoted name\""}, "\"quoted name\"", "\"quoted name\""},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.commandText);
        const Text commandText = joinedByBlanks(c.arguments);
        EXPECT_EQ(commandText, c.commandText);
        // The row without arguments ends here, so its fileName is not compared.
        if (!commandText.empty()) {
            EXPECT_EQ(obtainFileName(commandText, "PROMPT: "), c.fileName);
        }
    }
}

// ---- Diagnostics -------------------------------------------------------------------

TEST(Diagnose, OneLineOnStandardError) {
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    // Keeps a second descriptor on the real standard error, from which it is restored once the
    // message is captured.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    diagnose("veskalor", "cannot open case file 'x.txt': No such file or directory");
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    char written[256] = {};
    // Descriptors made by dup2 share one file offset, which the message has moved to its end;
    // without the rewind the read would find nothing.
    std::rewind(capture);
    const std::size_t n = std::fread(written, 1, sizeof written - 1, capture);
    std::fclose(capture);
    EXPECT_EQ(std::string(written, n), "veskalor: cannot open case file 'x.txt': No such file or directory\n");
}

TEST(StartProcess, ClosedStandardDescriptorsAreTakenByNoFileOfTheRun) {
    // Closed at start, descriptors 1 and 2 would go to the input and the
    // output, and a message of the run would land in its output.
    const RunFolder folder;
    const std::string input = folder.path("in.txt");
    const std::string output = folder.path("out.txt");
    ASSERT_TRUE(writeBytes(input, ""));
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        // Must come before the files are opened, since open hands out the lowest free descriptor.
        startProcess();
        FileTable files;
        // Status 3 tells a failed open from a good run. The child leaves by _exit so that it
        // neither flushes buffers copied from the parent nor goes on with the other tests.
        if (!files.openInput(input, 1) || !files.openOutput(output, 2)) ::_exit(3);
        diagnose("veskalor", "a message of the run");
        files.writeText(2, "the output");
        files.closeFile(2);
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The whole content is compared, so the message landing in this file would fail the test.
    EXPECT_EQ(readBytes(output), "the output");
}

// ---- The clock (taken once at start-up) ------------------------------------------------

std::tm brokenDown(int year, int month, int day, int hour, int minute, int second) {
    std::tm when = {};
    // tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2, and the year
    // 987 as -913.
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

struct ClockCase {
    std::tm when;
    const char* date;
    const char* time;
};

TEST(Clock, ZeroPaddedDateAndTime) {
    const ClockCase cases[] = {
        {brokenDown(2024, 3, 7, 9, 5, 3), "03-07-2024", "09:05:03"},
        {brokenDown(1999, 12, 31, 23, 59, 59), "12-31-1999", "23:59:59"},
        {brokenDown(2000, 1, 1, 0, 0, 0), "01-01-2000", "00:00:00"},
        {brokenDown(987, 10, 10, 12, 0, 0), "10-10-0987", "12:00:00"},
    };
    for (const ClockCase& c : cases) {
        EXPECT_EQ(dateText(c.when), c.date);
        EXPECT_EQ(timeText(c.when), c.time);
    }
}

// The layout of a reading of the clock: digits, with the separator at the
// third and sixth byte.
bool hasLayout(const Text& text, std::size_t length, char separator) {
    // Checked first, so that the loop never indexes past the end.
    if (text.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const bool separatorPlace = i == 2 || i == 5;
        // The cast matters because isdigit is undefined for a negative char.
        if (separatorPlace ? text[i] != separator : !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

TEST(Clock, TheLocalClockInThoseLayouts) {
    const std::tm now = localNow();
    EXPECT_TRUE(hasLayout(dateText(now), 10, '-')) << dateText(now);
    EXPECT_TRUE(hasLayout(timeText(now), 8, ':')) << timeText(now);
}

}  // namespace
