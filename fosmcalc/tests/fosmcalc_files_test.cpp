// fosmcalc's files: where the output goes, and what a run does when a file
// cannot be opened or written. A failure names the file on standard error,
// exits 1 and leaves every existing file as it was.
#include "fosmcalc/fosmcalc.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/runsupport.h"

namespace {

const char kPrompt[] = "DATA INPUT 8.3 char Filename? (i.e., filename.txt): ";

TEST(FosmcalcFiles, OutputNameFromTheFileNamePart) {
    struct NameCase {
        const char* caseFile;
        const char* output;
    };
    const NameCase cases[] = {
        {"sub.dir/case.txt", "sub.dir/caseFOSM.dat"},
        {"run.old.txt", "runFOSM.dat"},
        {"data", "dataFOSM.dat"},
    };
    for (const NameCase& c : cases) {
        RunFolder folder;
        fs::create_directories(folder.path("sub.dir"));
        const std::string caseFile = folder.copySharedFixture("example.txt", c.caseFile);
        EXPECT_EQ(runFosmcalc(caseFile), 0) << c.caseFile;
        EXPECT_EQ(readBytes(folder.path(c.output)), fixtureBytes("exampleFOSM.dat")) << c.caseFile;
    }
}

TEST(FosmcalcFiles, ExistingOutputIsEmptiedAndRewritten) {
    RunFolder folder;
    const std::string caseFile = folder.copySharedFixture("example.txt");
    writeBytes(folder.path("exampleFOSM.dat"), std::string(100, 'x'));
    EXPECT_EQ(runFosmcalc(caseFile), 0);
    EXPECT_EQ(readBytes(folder.path("exampleFOSM.dat")), fixtureBytes("exampleFOSM.dat"));
}

TEST(FosmcalcFiles, MissingCaseFileTouchesNoFile) {
    RunFolder folder;
    writeBytes(folder.path("caseFOSM.dat"), "kept\r\n");
    const std::string caseFile = folder.path("case.txt");
    RunResult run = runCapturingStderr([&] { return runFosmcalc(caseFile); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.diagnostics, "fosmcalc: cannot open case file '" + caseFile + "': No such file or directory\n");
    EXPECT_EQ(readBytes(folder.path("caseFOSM.dat")), "kept\r\n");
    EXPECT_FALSE(fs::exists(caseFile));
}

TEST(FosmcalcFiles, OutputThatCannotBeOpened) {
    RunFolder folder;
    const std::string caseFile = folder.copySharedFixture("example.txt", "case.txt");
    fs::create_directory(folder.path("caseFOSM.dat"));
    RunResult run = runCapturingStderr([&] { return runFosmcalc(caseFile); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.diagnostics, "fosmcalc: cannot open output file '" + folder.path("caseFOSM.dat") + "': Is a directory\n");
    EXPECT_EQ(readBytes(caseFile), sharedFixtureBytes("example.txt"));
}

// The output may grow to 300 bytes only: the write that crosses the limit is
// cut short and the later ones are refused, yet the run reads every set and
// reports the refusal once, at the end. The report itself is shorter than 300.
TEST(FosmcalcFiles, RefusedWriteIsReportedAtTheEnd) {
    std::string bytes = "1\r\nMany sets\r\nANALYSIS 1 1 100 3\r\nR NORMAL 1 0.125 1\r\n";
    for (int set = 1; set <= 100; ++set) bytes += "5\r\n";
    RunFolder folder;
    writeBytes(folder.path("case.txt"), bytes);
    RunResult run{};
    withFileSizeLimit(300, [&] { run = runCapturingStderr([&] { return runFosmcalc(folder.path("case.txt")); }); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.diagnostics, "fosmcalc: cannot write output file '" + folder.path("caseFOSM.dat") + "': File too large\n");
    std::string expected;
    for (int set = 1; set <= 100; ++set) expected += " 8.00\r\n";
    EXPECT_EQ(readBytes(folder.path("caseFOSM.dat")), expected.substr(0, 300));
}

TEST(FosmcalcFiles, NameAnsweredAtThePrompt) {
    RunFolder folder;
    folder.copySharedFixture("example.txt");
    RunResult run = runAtPrompt([] { return runFosmcalc(""); }, "example.txt\n", folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.diagnostics.rfind(kPrompt, 0), 0u) << run.diagnostics;
    EXPECT_EQ(readBytes(folder.path("exampleFOSM.dat")), fixtureBytes("exampleFOSM.dat"));
}

TEST(FosmcalcFiles, EmptyAnswerAtThePromptEndsAtOnce) {
    for (const char* typed : {"\n", "   \n", ""}) {
        RunFolder folder;
        RunResult run = runAtPrompt([] { return runFosmcalc("   "); }, typed, folder);
        EXPECT_EQ(run.status, 0) << '"' << typed << '"';
        EXPECT_EQ(run.diagnostics.rfind(kPrompt, 0), 0u) << run.diagnostics;
        EXPECT_TRUE(folder.isEmpty());
    }
}

}  // namespace
