// A veskalor run killed at any moment leaves a report that is a byte prefix
// of the whole report: the lines of every set finished before the kill and
// nothing out of order. The built program runs on a generated file of both
// modes on every thread, and is killed at random moments of its run.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "bench/tests/casegenrun.h"
#include "tests/support/runsupport.h"

namespace {

// Starts veskalor on the case file in the folder, with no terminal and its
// standard streams on /dev/null.
pid_t startVeskalor(const RunFolder& folder, const std::string& caseFile) {
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int null = open("/dev/null", O_RDWR);
        if (null < 0 || chdir(folder.path("").c_str()) != 0) _exit(120);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execl(VESKALOR_PROGRAM, "veskalor", caseFile.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    return child;
}

// The killed run's report with the bytes of its run's date and time, as far
// as it has them, taken from the whole report's.
std::string withDateAndTimeOf(std::string killed, const std::string& whole, const std::string& runLineHead) {
    const std::size_t from = whole.find(runLineHead) + runLineHead.size();
    const std::size_t to = whole.find("\r\n", from);
    for (std::size_t k = from; k < to && k < killed.size(); ++k) killed[k] = whole[k];
    return killed;
}

TEST(KilledRun, LeavesAReportThatIsABytePrefixOfTheWholeOne) {
    RunFolder folder;
    const CasegenOutput generated = casegen("--sets 200 --sets-per-case 10 --seed 9 --mode mixed --most-loads 4");
    ASSERT_EQ(generated.status, 0);
    writeBytes(folder.path("long.txt"), generated.out);

    const auto started = std::chrono::steady_clock::now();
    int status = -1;
    waitpid(startVeskalor(folder, "long.txt"), &status, 0);
    const auto runTime = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string whole = readBytes(folder.path("long.HTM"));
    ASSERT_NE(whole.find("</font></pre></body></html>"), std::string::npos);

    std::mt19937 random(13);
    std::uniform_int_distribution<long long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
    int cutShort = 0;
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = startVeskalor(folder, "long.txt");
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        waitpid(child, &status, 0);
        const std::string killed =
            withDateAndTimeOf(readBytes(folder.path("long.HTM")), whole, "long.txt ==> veskalor => long.HTM   ");
        EXPECT_TRUE(whole.compare(0, killed.size(), killed) == 0 && killed.size() <= whole.size())
            << "kill " << kill << ": the report is not a prefix of the whole one (" << killed.size() << " bytes)";
        if (killed.size() < whole.size()) ++cutShort;
    }
    EXPECT_GT(cutShort, 0) << "no kill came before the run's end";
}

}  // namespace
