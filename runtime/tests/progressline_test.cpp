// The progress line on a pseudo-terminal and on a file, driven by given
// moments rather than the clock: nothing in the first second, then a line,
// no rewrite within a tenth of a second, and the line erased at the end.
#include "runtime/progressline.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/support/runsupport.h"

namespace {

using Clock = ProgressLine::Clock;
using std::chrono::milliseconds;

// Drives a progress line on the descriptor: updates at the given moments
// after the start (set counts rising by 100), then the end of the run.
void drive(int descriptor) {
    const Clock::time_point start{};
    ProgressLine progress("case1.txt", descriptor, start);
    const int moments[] = {0, 500, 999, 1000, 1050, 1099, 1100, 2000};
    std::int64_t sets = 0;
    for (const int moment : moments) progress.update(2, "5", sets += 100, start + milliseconds(moment));
}

// Everything the pseudo-terminal's master side can read now.
std::string readAll(int master) {
    std::string bytes;
    char block[4096];
    for (ssize_t n; (n = ::read(master, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(n));
    return bytes;
}

TEST(ProgressLine, OnATerminalShownAfterASecondAtMostTenTimesASecondThenCleared) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    drive(slave);
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    const std::string screen = readAll(master);
    ::close(master);
    // At 1.0 s (400 sets in 1 s), at 1.1 s and at 2.0 s; 1.05 s and 1.099 s
    // come too soon after the line before.
    EXPECT_EQ(screen,
              "\r\x1b[Kcase1.txt: case 2 of 5, 400 sets done, 400 sets/s"
              "\r\x1b[Kcase1.txt: case 2 of 5, 700 sets done, 636 sets/s"
              "\r\x1b[Kcase1.txt: case 2 of 5, 800 sets done, 400 sets/s"
              "\r\x1b[K");
}

TEST(ProgressLine, NeverOnAFile) {
    RunFolder folder;
    const std::string file = folder.path("stderr");
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0);
    drive(descriptor);
    ::close(descriptor);
    EXPECT_EQ(readBytes(file), "");
}

}  // namespace
