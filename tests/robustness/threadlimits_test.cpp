// veskalor's threads where the process's room is limited: by an affinity
// mask (taskset) of fewer CPUs than asked for.
#include <gtest/gtest.h>
#include <sched.h>

#include <string>
#include <vector>

#include "tests/robustness/programrun.h"

namespace {

// The report of an unlimited run on the case file under the name, without
// its run stamp.
std::string wholeReport(const std::string& caseFile, const std::string& name) {
    RunFolder folder;
    writeBytes(folder.path(name), caseFile);
    const ProgramOutcome run = runProgram(kVeskalor, name, folder);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    return withoutRunStamp(readBytes(folder.path(name.substr(0, name.find('.') + 1) + "HTM")));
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
