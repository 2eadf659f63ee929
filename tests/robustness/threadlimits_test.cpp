// veskalor's threads where the process's room is limited: by an
// address-space limit (ulimit -v), against which every thread's stack
// counts, and by an affinity mask (taskset) of fewer CPUs than asked for.
// oneTBB ends the program on a thread it cannot start, so the run must ask
// only for threads that fit.
#include <gtest/gtest.h>
#include <sched.h>

#include <string>
#include <vector>

#include "tests/robustness/programrun.h"

namespace {

// The report's name for a case file name with one ".".
std::string reportNameOf(const std::string& name) { return name.substr(0, name.find('.') + 1) + "HTM"; }

// The CPUs the test may use.
int usableCpus() {
    cpu_set_t own;
    return sched_getaffinity(0, sizeof own, &own) == 0 ? CPU_COUNT(&own) : 1;
}

// Runs veskalor on case.txt in the folder under an address-space limit of
// the given kilobytes, as `ulimit -v` sets it.
ProgramOutcome runLimited(const std::vector<std::string>& arguments, const RunFolder& folder, long kilobytes) {
    return runProgramWith(kVeskalor, arguments, folder, -1, [kilobytes] {
        const rlim_t bytes = static_cast<rlim_t>(kilobytes) * 1024;
        const rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    });
}

// The report of an unlimited run on the case file under the name, without
// its run stamp.
std::string wholeReport(const std::string& caseFile, const std::string& name = "case.txt") {
    RunFolder folder;
    writeBytes(folder.path(name), caseFile);
    const ProgramOutcome run = runProgram(kVeskalor, name, folder);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    return withoutRunStamp(readBytes(folder.path(reportNameOf(name))));
}

// What a run under a limit may end with: status 0 with the whole report and
// nothing said, or status 1 with one line that says the run stopped and a
// report that is a prefix of the whole one; never a signal, an abort or a
// line that is not the program's.
void expectCleanEnd(const ProgramOutcome& run, const RunFolder& folder, const std::string& whole) {
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << " " << run.diagnostics;
    EXPECT_LE(run.messageLines(kVeskalor), 1) << run.diagnostics;
    EXPECT_EQ(run.diagnostics.find("warning"), std::string::npos) << run.diagnostics;
    const std::string report = withoutRunStamp(readBytes(folder.path("case.HTM")));
    if (run.status == 0) {
        EXPECT_EQ(run.diagnostics, "");
        EXPECT_TRUE(report == whole) << report.size() << " bytes of " << whole.size();
        return;
    }
    EXPECT_NE(run.diagnostics.find("stopped before its end"), std::string::npos) << run.diagnostics;
    EXPECT_LT(report.size(), whole.size());
    EXPECT_TRUE(whole.compare(0, report.size(), report) == 0);
}

TEST(ThreadLimits, EveryRunUnderAnAddressSpaceLimitEndsCleanly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    // The default thread count: every CPU. Before, the limits where only
    // some workers fit ended in "pthread_create has failed" (status 134, or
    // 0 with "terminate called" on standard error), and runs whose workers
    // were still about at exit in "pure virtual method called".
    struct Case {
        const char* what;
        std::string caseFile;
        long fromKilobytes, toKilobytes, stepKilobytes;
    };
    const Case cases[] = {
        {"the bundled example", sharedFixtureBytes("example.txt"), 10000, 120000, 2000},
        {"the bundled example with room for malloc arenas", sharedFixtureBytes("example.txt"), 130000, 610000, 40000},
        {"a 10 MB title", "1\r\n" + std::string(10u << 20, 'T') + "\r\nANALYSIS 2 1 2 3\r\nR LOGNOR 1.1 0.1 0.9\r\n"
                          "L GUMBEL 1 0.25 1.6\r\n1 0.5\r\n1 0.7\r\n",
         20000, 100000, 8000},
    };
    for (const Case& c : cases) {
        const std::string whole = wholeReport(c.caseFile);
        for (long kilobytes = c.fromKilobytes; kilobytes <= c.toKilobytes; kilobytes += c.stepKilobytes) {
            SCOPED_TRACE(std::string(c.what) + " under " + std::to_string(kilobytes) + " KB");
            RunFolder folder;
            writeBytes(folder.path("case.txt"), c.caseFile);
            expectCleanEnd(runLimited({"case.txt"}, folder, kilobytes), folder, whole);
        }
    }
}

TEST(ThreadLimits, ThreadsAskedForBeyondTheLimitAreFewerWithOneWarning) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    // 20 MB leaves room for the run's own data and for no worker's stack.
    const int cpus = usableCpus();
    if (cpus < 2) GTEST_SKIP() << "one CPU: a run of one thread is never reduced";
    const std::string caseFile = sharedFixtureBytes("example.txt");
    RunFolder folder;
    writeBytes(folder.path("case.txt"), caseFile);
    const ProgramOutcome run = runLimited({"--threads", std::to_string(cpus), "case.txt"}, folder, 20000);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.diagnostics, "veskalor: warning: the run takes 1 thread of the " + std::to_string(cpus) +
                                   " asked for: no more fit in the address space the process may use (ulimit -v)\n");
    EXPECT_TRUE(withoutRunStamp(readBytes(folder.path("case.HTM"))) == wholeReport(caseFile));
}

TEST(ThreadLimits, ThreadsAreKeptToTheCpusOfTheAffinityMask) {
    // The run's mask: the first two CPUs of the test's own (one where it has
    // only one), as `taskset -c 0,1` gives.
    cpu_set_t own;
    ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
    cpu_set_t mask;
    CPU_ZERO(&mask);
    int cpus = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus < 2; ++cpu)
        if (CPU_ISSET(cpu, &own)) {
            CPU_SET(cpu, &mask);
            ++cpus;
        }
    const std::string told = "veskalor: warning: --threads 8 asks for more than the CPUs the process may use;"
                             " the run takes " + std::to_string(cpus) + (cpus == 1 ? " thread" : " threads") +
                             ", one per CPU\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string diagnostics;  // once for the whole command line
    };
    const Case cases[] = {
        {{"--threads", "8", "a.txt"}, told},
        {{"a.txt", "--threads", "8", "b.txt"}, told},
        {{"a.txt"}, ""},
        {{"--threads", std::to_string(cpus), "a.txt"}, ""},
    };
    const std::string whole = wholeReport(sharedFixtureBytes("example.txt"), "a.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " ... " + c.arguments.back());
        RunFolder folder;
        for (const char* name : {"a.txt", "b.txt"}) writeBytes(folder.path(name), sharedFixtureBytes("example.txt"));
        const ProgramOutcome run =
            runProgramWith(kVeskalor, c.arguments, folder, -1, [&mask] { sched_setaffinity(0, sizeof mask, &mask); });
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.diagnostics, c.diagnostics);  // and no "TBB Warning" of oneTBB's own
        EXPECT_TRUE(withoutRunStamp(readBytes(folder.path("a.HTM"))) == whole);
    }
}

}  // namespace
