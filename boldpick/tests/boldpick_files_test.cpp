// boldpick's files: the scanned file is only read, never created; where the
// output goes; what a run does when a file cannot be opened or written, when
// it is not a report, and with a file too long for the scan's 32-bit length.
#include "boldpick/boldpick.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/runsupport.h"

namespace {

// The bundled example's report is copied in as report.htm, so boldpick's
// output is reportVSK.dat, whose reference bytes are this folder's fixture.

const char kPrompt[] = "DATA INPUT 8.3 char Filename? (i.e., filename.htm): ";

TEST(BoldpickFiles, OutputNameFromTheFileNamePart) {
    struct NameCase {
        const char* scanned;
        const char* output;
    };
    const NameCase cases[] = {
        {"sub.dir/report.htm", "sub.dir/reportVSK.dat"},
        {"run.old.htm", "runVSK.dat"},
        {"report", "reportVSK.dat"},
        {"example-exact.HTM", "example-exactVSK.dat"},  // veskalor --exact's report
    };
    for (const NameCase& c : cases) {
        RunFolder folder;
        fs::create_directories(folder.path("sub.dir"));
        const std::string scanned = folder.copySharedFixture("example.HTM", c.scanned);
        EXPECT_EQ(runBoldpick(scanned), 0) << c.scanned;
        EXPECT_EQ(readBytes(folder.path(c.output)), fixtureBytes("reportVSK.dat")) << c.scanned;
    }
}

TEST(BoldpickFiles, ExistingOutputIsEmptiedAndRewritten) {
    RunFolder folder;
    const std::string scanned = folder.copySharedFixture("example.HTM", "report.htm");
    writeBytes(folder.path("reportVSK.dat"), std::string(100, 'x'));
    EXPECT_EQ(runBoldpick(scanned), 0);
    EXPECT_EQ(readBytes(folder.path("reportVSK.dat")), fixtureBytes("reportVSK.dat"));
}

TEST(BoldpickFiles, MissingReportIsNotCreatedAndTouchesNoFile) {
    RunFolder folder;
    writeBytes(folder.path("reportVSK.dat"), "kept\r\n");
    const std::string scanned = folder.path("report.htm");
    RunResult run = runCapturingStderr([&] { return runBoldpick(scanned); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.diagnostics, "boldpick: cannot open report '" + scanned + "': No such file or directory\n");
    EXPECT_FALSE(fs::exists(scanned));
    EXPECT_EQ(readBytes(folder.path("reportVSK.dat")), "kept\r\n");
}

// A file that does not begin with a report's first line is refused before
// the output is opened: no value file is made, an earlier one keeps its bytes.
TEST(BoldpickFiles, FileThatIsNotAReportIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"the case file instead of its report", sharedFixtureBytes("example.txt")},
        {"an empty file", ""},
        {"the first line without its line end", "<html><body><pre>"},
        {"the first line ended by LF alone", "<html><body><pre>\n<b> 2.68</b>\n"},
        {"the first line in capitals", "<HTML><BODY><PRE>\r\n<b> 2.68</b>\r\n"},
        {"a blank before the first line", " <html><body><pre>\r\n<b> 2.68</b>\r\n"},
    };
    for (const Case& c : cases) {
        for (const bool earlierOutput : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (earlierOutput ? ", an earlier output beside it" : ""));
            RunFolder folder;
            const std::string scanned = folder.path("good.txt");
            writeBytes(scanned, c.bytes);
            if (earlierOutput) writeBytes(folder.path("goodVSK.dat"), " 2.68\r\n");
            RunResult run = runCapturingStderr([&] { return runBoldpick(scanned); });
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.diagnostics, "boldpick: '" + scanned +
                                           "' is not a veskalor report: it does not begin with the line <html><body><pre>\n");
            EXPECT_EQ(readBytes(scanned), c.bytes);
            if (earlierOutput)
                EXPECT_EQ(readBytes(folder.path("goodVSK.dat")), " 2.68\r\n");
            else
                EXPECT_FALSE(fs::exists(folder.path("goodVSK.dat")));
        }
    }
}

TEST(BoldpickFiles, OutputThatCannotBeOpened) {
    RunFolder folder;
    const std::string scanned = folder.copySharedFixture("example.HTM", "report.htm");
    fs::create_directory(folder.path("reportVSK.dat"));
    RunResult run = runCapturingStderr([&] { return runBoldpick(scanned); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.diagnostics, "boldpick: cannot open output file '" + folder.path("reportVSK.dat") + "': Is a directory\n");
    EXPECT_EQ(readBytes(scanned), sharedFixtureBytes("example.HTM"));
}

// The output may grow to 300 bytes only: the write that crosses the limit is
// cut short and the later ones are refused, yet the scan runs to its end and
// the refusal is reported once. The report itself is shorter than 300.
TEST(BoldpickFiles, RefusedWriteIsReportedAtTheEnd) {
    std::string bytes = "<html><body><pre>\r\n", expected;
    for (int marker = 1; marker <= 100; ++marker) {
        bytes += "BETA =<b> 2.68</b>\r\n";
        expected += " 2.68\r\n";
    }
    bytes += "</font></pre></body></html>\r\n";
    RunFolder folder;
    writeBytes(folder.path("report.htm"), bytes);
    RunResult run{};
    withFileSizeLimit(300, [&] { run = runCapturingStderr([&] { return runBoldpick(folder.path("report.htm")); }); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.diagnostics, "boldpick: cannot write output file '" + folder.path("reportVSK.dat") + "': File too large\n");
    EXPECT_EQ(readBytes(folder.path("reportVSK.dat")), expected.substr(0, 300));
}

// The scan length is the low 32 bits of the file length, read as signed: a
// sparse file of 4 GiB + 27 bytes scans its first 27 bytes, one of 3 GiB scans
// nothing. Either way the run says that the file was not scanned whole.
TEST(BoldpickFiles, FileBeyondTwoGigabytesIsNotScannedWhole) {
    struct LengthCase {
        long long length;
        const char* expected;
        const char* scannedBytes;
    };
    const LengthCase cases[] = {
        {(1LL << 32) + 27, "12345\r\n", "27"},
        {3LL << 30, "", "0"},
    };
    for (const LengthCase& c : cases) {
        RunFolder folder;
        const std::string scanned = folder.path("big.htm");
        writeBytes(scanned, "<html><body><pre>\r\n<b>12345");
        fs::resize_file(scanned, static_cast<std::uintmax_t>(c.length));
        RunResult run = runCapturingStderr([&] { return runBoldpick(scanned); });
        EXPECT_EQ(run.status, 1) << c.length;
        EXPECT_EQ(run.diagnostics, "boldpick: warning: '" + scanned + "' has no closing line; it may be incomplete\n"
                                   "boldpick: report '" + scanned + "' is " + std::to_string(c.length) +
                                       " bytes long: only its first " + c.scannedBytes + " bytes were scanned\n");
        EXPECT_EQ(readBytes(folder.path("bigVSK.dat")), c.expected) << c.length;
    }
}

TEST(BoldpickFiles, NameAnsweredAtThePrompt) {
    RunFolder folder;
    folder.copySharedFixture("example.HTM", "report.htm");
    RunResult run = runAtPrompt([] { return runBoldpick(""); }, "report.htm\n", folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.diagnostics.rfind(kPrompt, 0), 0u) << run.diagnostics;
    EXPECT_EQ(readBytes(folder.path("reportVSK.dat")), fixtureBytes("reportVSK.dat"));
}

TEST(BoldpickFiles, EmptyAnswerAtThePromptEndsAtOnce) {
    for (const char* typed : {"\n", "   \n", ""}) {
        RunFolder folder;
        RunResult run = runAtPrompt([] { return runBoldpick("   "); }, typed, folder);
        EXPECT_EQ(run.status, 0) << '"' << typed << '"';
        EXPECT_EQ(run.diagnostics.rfind(kPrompt, 0), 0u) << run.diagnostics;
        EXPECT_TRUE(folder.isEmpty());
    }
}

}  // namespace
