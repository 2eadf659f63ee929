// The calibration's faults as a user meets them: veskalor --calibrate run as
// a program, under an address-space limit or with inputs that are also
// outputs, judged by its status, its standard error and the files it leaves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "tests/robustness/programrun.h"

namespace {

// A study of cases of 100 sets each, as a long calibration study is.
std::string manySets(int cases) {
    std::string text = std::to_string(cases) + "\r\n";
    for (int c = 0; c < cases; ++c) {
        text += "Load ratios\r\nANALYSIS 3 7 100 3.8\r\nSteel LOGNOR 1.1 0.08 1.1\r\nDead NORMAL 1 0.1 1.35\r\n"
                "Live GUMBEL 0.6 0.25 1.5\r\n";
        for (int s = 0; s < 100; ++s) text += "0 " + std::to_string(100 - s) + " " + std::to_string(s + 1) + "\r\n";
    }
    return text;
}

void limitAddressSpace(rlim_t bytes) {
    const rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
}

// The check of a calibration reads the whole study before any output is
// opened; running out of memory there is status 1 and one line, and no file
// is made. Before, the check ran outside the out-of-memory handling and the
// program aborted (status 134).
TEST(CalibrationFaults, OutOfMemoryInTheCheckIsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    RunFolder folder;
    writeBytes(folder.path("many.txt"), manySets(1000));
    const ProgramOutcome run = runProgramWith(kVeskalor, {"--threads", "1", "--calibrate", "Steel", "many.txt"}, folder,
                                              -1, [] { limitAddressSpace(40u << 20); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.diagnostics,
              "veskalor: out of memory: the check of the runs stopped before any run began; no file was written\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"many.txt"}));
}

// A weights file is read as a stream: a huge one whose first line is not
// the header is refused at once, under a limit far below its size. Before,
// it was read whole, twice, and the program aborted.
TEST(CalibrationFaults, HugeWeightsFileIsReadAsAStream) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    RunFolder folder;
    writeBytes(folder.path("many.txt"), manySets(1));
    ASSERT_TRUE(writeBytes(folder.path("huge.csv"), ""));
    ASSERT_EQ(truncate(folder.path("huge.csv").c_str(), 1l << 30), 0);  // sparse: a gigabyte of zero bytes
    const ProgramOutcome run =
        runProgramWith(kVeskalor, {"--threads", "1", "--calibrate", "Steel", "--weights", "huge.csv", "many.txt"},
                       folder, -1, [] { limitAddressSpace(400u << 20); });
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.diagnostics.rfind("veskalor: weights file 'huge.csv' line 1: ", 0), 0u) << run.diagnostics;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"many.txt", "huge.csv"}));
}

}  // namespace
