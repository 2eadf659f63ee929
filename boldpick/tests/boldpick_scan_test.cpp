// boldpick on small files: the five bytes after every "<b>", one line each.
#include "boldpick/boldpick.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/runsupport.h"

namespace {

using namespace std::string_literals;

const std::string kReportFirstLine = "<html><body><pre>\r\n";

TEST(BoldpickScan, ReportOfTheWorkedExampleGivesTheReferenceBytes) {
    RunFolder folder;
    const std::string report = folder.copySharedFixture("example.HTM", "report.htm");
    RunResult run = runCapturingStderr([&] { return runBoldpick(report); });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.diagnostics, "");
    EXPECT_EQ(readBytes(folder.path("reportVSK.dat")), fixtureBytes("reportVSK.dat"));
    EXPECT_EQ(fixtureBytes("reportVSK.dat"), " 0.53\r\n 0.53\r\n 2.68\r\n");
}

TEST(BoldpickScan, AReportWithoutItsClosingLineIsScannedWithAWarning) {
    // A run that was stopped, or whose writes were refused, leaves a report
    // that ends anywhere before its closing line, even one byte before.
    const std::string whole = sharedFixtureBytes("example.HTM");
    for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{200}}) {
        RunFolder folder;
        const std::string report = folder.path("cut.htm");
        writeBytes(report, whole.substr(0, whole.size() - cut));
        RunResult run = runCapturingStderr([&] { return runBoldpick(report); });
        EXPECT_EQ(run.status, 0) << cut;
        EXPECT_EQ(run.diagnostics, "boldpick: warning: '" + report + "' has no closing line; it may be incomplete\n")
            << cut;
        EXPECT_EQ(readBytes(folder.path("cutVSK.dat")), fixtureBytes("reportVSK.dat")) << cut;
    }
}

struct ScanCase {
    const char* fixture;
    std::string expected;  // the whole output file
};

TEST(BoldpickScan, Markers) {
    const ScanCase cases[] = {
        // The BETA line of a report: exactly the "##.##" value.
        {"betaline.htm", " 0.53\r\n"},
        // A six-wide value gives its first five bytes.
        {"sixwide.htm", "12.34\r\n"},
        // A narrow value pulls in the bytes of the closing tag.
        {"narrow.htm", "1.5</\r\n"},
        // Byte-exact: "<B>", "<b >", "< b>" and a tab inside are no markers.
        {"notmarkers.htm", ""},
        // Value bytes beyond the end are bytes 0, written as they are.
        {"endmarker.htm", "\0\0\0\0\0\r\n"s},
        {"endtwobytes.htm", "12\0\0\0\r\n"s},
        // A marker counts only when its three bytes lie within the file.
        {"cutthird.htm", ""},
        {"cutsecond.htm", ""},
        // A match does not move the scan past its bytes: both markers count.
        {"overlap.htm", "<b>12\r\n12345\r\n"},
        // A report cut after its first line has no marker.
        {"firstline.htm", ""},
        // A marker in an echoed case title counts like a result's.
        {"title.htm", "B1</b\r\n 3.13\r\n"},
    };
    for (const ScanCase& c : cases) {
        RunFolder folder;
        const std::string scanned = folder.copyFixture(c.fixture, "scan.htm");
        RunResult run = runCapturingStderr([&] { return runBoldpick(scanned); });
        EXPECT_EQ(run.status, 0) << c.fixture;
        // Fragments of reports, scanned with a warning that they are.
        EXPECT_EQ(run.diagnostics, "boldpick: warning: '" + scanned + "' has no closing line; it may be incomplete\n")
            << c.fixture;
        EXPECT_EQ(readBytes(folder.path("scanVSK.dat")), c.expected) << c.fixture;
        EXPECT_EQ(readBytes(scanned), fixtureBytes(c.fixture)) << c.fixture << " changed";
    }
}

struct BlockCase {
    std::int64_t marker;  // the position of "<b>12345", cut by the end of the file
    std::int64_t length;  // of the file, the other bytes of which are "."
    std::string expected;
};

// The scan looks for "<" 65536 positions at a time: a marker or value that
// crosses from one block into the next is read whole, and the end of the file
// still cuts as it does anywhere. The files begin as reports do.
TEST(BoldpickScan, MarkersAcrossTheBlocksOfTheScan) {
    const BlockCase cases[] = {
        {65534, 70000, "12345\r\n"},  // the marker ends the first block
        {65536, 70000, "12345\r\n"},  // its "<" is the first block's last byte
        {65537, 70000, "12345\r\n"},  // the second block's first byte
        {65533, 65536, "1\0\0\0\0\r\n"s},  // a file of exactly one block
        {65536, 65538, "\0\0\0\0\0\r\n"s},  // "<b>" as the last three bytes, across the blocks
        {65536, 65537, ""},  // a marker cut by the end of the file
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.marker);
        std::string bytes(static_cast<std::size_t>(c.length), '.');
        bytes.replace(0, kReportFirstLine.size(), kReportFirstLine);
        bytes.replace(static_cast<std::size_t>(c.marker - 1), std::string::npos, "<b>12345");
        bytes.resize(static_cast<std::size_t>(c.length));
        RunFolder folder;
        writeBytes(folder.path("scan.htm"), bytes);
        EXPECT_EQ(runBoldpick(folder.path("scan.htm")), 0);
        EXPECT_EQ(readBytes(folder.path("scanVSK.dat")), c.expected);
    }
}

}  // namespace
