// A run ended by SIGTERM while its progress line is on the terminal: the
// line is erased before the program ends, and the program ends by the
// signal, as a killed program does.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>

#include <string>

#include "tests/robustness/programrun.h"

namespace {

// Sets that take tens of milliseconds each: two GAMMA variables of a tiny
// C.O.V. in DESIGN mode.
std::string slowCaseFile(int sets) {
    std::string file = "1\r\nSlow\r\nDESIGN 2 1 " + std::to_string(sets) + " 3\r\nR GAMMA 1 0.001 1\r\n"
                       "L GAMMA 1 0.001 1\r\n";
    for (int set = 0; set < sets; ++set) file += "1 0.5\r\n";
    return file;
}

// Reads from the terminal's master side into screen until it holds what, or
// until the child has gone quiet for the given time; false then.
bool readUntil(int master, std::string& screen, const std::string& what, int quietMilliseconds) {
    pollfd ready = {master, POLLIN, 0};
    while (screen.find(what) == std::string::npos) {
        if (poll(&ready, 1, quietMilliseconds) != 1) return false;
        char block[4096];
        const ssize_t n = read(master, block, sizeof block);
        if (n <= 0) return false;
        screen.append(block, static_cast<std::size_t>(n));
    }
    return true;
}

TEST(TerminatedRun, SigtermErasesTheProgressLineAndEndsByTheSignal) {
    RunFolder folder;
    writeBytes(folder.path("slow.txt"), slowCaseFile(200));
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet < 0 || chdir(folder.path("").c_str()) != 0) _exit(120);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        execl(VESKALOR_PROGRAM, "veskalor", "--threads", "1", "slow.txt", static_cast<char*>(nullptr));
        _exit(121);
    }
    close(slave);
    std::string screen;
    const bool shown = readUntil(master, screen, " sets/s", 30000);
    kill(child, SIGTERM);
    int status = -1;
    waitpid(child, &status, 0);
    readUntil(master, screen, "the end of what came", 200);  // the rest of it
    close(master);
    ASSERT_TRUE(shown) << screen;
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // The last bytes on the screen erase the line: to its start, then to its end.
    const std::string erase = "\r\x1b[K";
    ASSERT_GE(screen.size(), erase.size());
    EXPECT_EQ(screen.substr(screen.size() - erase.size()), erase) << screen;
}

}  // namespace
