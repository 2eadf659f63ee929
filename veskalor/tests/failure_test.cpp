// Runs that cannot do all their work: files that cannot be opened, case files
// that end before their counts, a spent work budget, a refused write. Each
// ends with status 1 and says why on standard error; a report once opened is
// always finished with its closing line.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "veskalor/veskalor.h"
#include "tests/support/runsupport.h"

namespace {

const char* const kClosingLine = "</font></pre></body></html>";

RunResult run(const std::string& commandText, RunBudget* budget = nullptr) {
    return runCapturingStderr([&] { return runVeskalor(commandText, budget); });
}

using Failure = InRunFolder;

// No name on the command line and an empty answer at the prompt: the run
// ends with status 0 and touches no file. The run is made in a child process
// without a controlling terminal whose standard input is empty, so the
// prompt's answer is the empty line.
TEST_F(Failure, EmptyAnswerAtThePromptTouchesNoFile) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        int empty = open("/dev/null", O_RDWR);
        dup2(empty, 0);
        dup2(empty, 2);
        _exit(runVeskalor("   "));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(folder_.isEmpty());
}

TEST_F(Failure, MissingCaseFileLeavesAnExistingReportUntouched) {
    writeBytes("x.HTM", "an earlier report");
    RunResult result = run("x.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.diagnostics, "veskalor: cannot open case file 'x.txt': No such file or directory\n");
    EXPECT_EQ(readBytes("x.HTM"), "an earlier report");
}

TEST_F(Failure, MissingCaseFileCreatesNoReport) {
    RunResult result = run("x.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists("x.HTM"));
}

TEST_F(Failure, ReportThatCannotBeCreated) {
    writeBytes("y.txt", sharedFixtureBytes("example.txt"));
    std::filesystem::create_directory("y.HTM");  // a folder stands where the report would go
    RunResult result = run("y.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.diagnostics.rfind("veskalor: cannot open report 'y.HTM': ", 0), 0u) << result.diagnostics;
    EXPECT_EQ(std::count(result.diagnostics.begin(), result.diagnostics.end(), '\n'), 1);
    EXPECT_EQ(readBytes("y.txt"), sharedFixtureBytes("example.txt"));
}

// A file size limit makes the system refuse the writes past its first bytes;
// the run still finishes and then says so.
TEST_F(Failure, RefusedWriteIsReportedAtTheEnd) {
    writeBytes("w.txt", sharedFixtureBytes("example.txt"));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 600;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    RunResult result = run("w.txt");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.diagnostics, "veskalor: cannot write report 'w.HTM': File too large\n");
    EXPECT_EQ(readBytes("w.HTM").size(), 600u);
}

struct ShortRunCase {
    const char* what;
    std::string caseFile;
    RunBudget budget;
    bool useBudget;
    std::string message;             // what stands on standard error
    std::vector<std::string> block;  // consecutive lines the report holds
};

TEST_F(Failure, RunsThatStopEarlyFinishTheirReport) {
    const std::string example = sharedFixtureBytes("example.txt");
    const ShortRunCase cases[] = {
        {"a count of 1E30 on a short file ends at once",
         "1E30\r\nOne\r\nANALYSIS 1 1 1\r\nR NORMAL 1 0.1 1\r\n1\r\n", {}, false,
         "veskalor: case file 'c.txt' ended early, during case 2 of 1E+30\n",
         // case 2 under way: its title and header are read as empty lines
         {"==", "", "==========================================================", "", "",
          "                     DESIGN - find Xn(1) for a given BETA = 3.00", "",
          " VARIABLE IN G( ) = 0", "         DISTRIBUTION", "      PARTIAL FACTORS", "",
          "==========================================================",
          kClosingLine}},
        {"a file that ends within a set finishes it with zeros",
         "3\r\nShort\r\nANALYSIS 1 1 2\r\nR NORMAL 1 0.1 1\r\n1\r\n", {}, false,
         // its second set, all zeros, does not converge
         "veskalor: warning: 1 of 2 sets did not converge; their blocks in c.HTM begin with the message\n"
         "veskalor: case file 'c.txt' ended early, during case 1 of 3\n",
         {"Short", "ANALYS  1  1  2  3.00", "R    NORMAL  1.000  0.100  1.000", "  1.000", "  0.000",
          "===================== End of Input ======================="}},
        {"an empty case file", "", {}, false,
         "veskalor: case file 'c.txt' ended early, before its first case\n",
         {"==========================================================", " 0 ",
          "===================== End of Input =======================", "", kClosingLine}},
        {"a budget of one case", example, {1, -1, false}, true,
         "veskalor: work budget spent, during case 1 of 2\n",
         {"==", "", "==========================================================", kClosingLine}},
        {"a budget of one set", example, {-1, 1, false}, true,
         "veskalor: work budget spent, during case 1 of 2\n",
         {"                      [ 1.4800 =PHIc,PHIc/0.90= 1.6444 ]", "==", "",
          "==========================================================", kClosingLine}},
    };
    for (const ShortRunCase& c : cases) {
        writeBytes("c.txt", c.caseFile);
        RunBudget budget = c.budget;
        RunResult result = run("c.txt", c.useBudget ? &budget : nullptr);
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(result.diagnostics, c.message) << c.what;
        if (c.useBudget) {
            EXPECT_TRUE(budget.spent) << c.what;
        }
        std::vector<std::string> lines = linesOf(readBytes("c.HTM"));
        EXPECT_NE(std::search(lines.begin(), lines.end(), c.block.begin(), c.block.end()), lines.end())
            << c.what;
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines.back(), kClosingLine) << c.what;
    }
}

// With the budget spent in the echo pass, the analysis pass stops at the same
// place: both passes show the same single case.
TEST_F(Failure, BudgetStopsBothPassesAlike) {
    writeBytes("c.txt", sharedFixtureBytes("example.txt"));
    RunBudget budget{1, -1, false};
    run("c.txt", &budget);
    std::vector<std::string> lines = linesOf(readBytes("c.HTM"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Beam B1 - dead and live load"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Beam B1 - resistance from the factors"), 0);
}

// The report without its header line of the date and time.
std::vector<std::string> undatedLines(const std::string& report) {
    std::vector<std::string> lines = linesOf(report);
    if (lines.size() > 2) lines.erase(lines.begin() + 2);
    return lines;
}

// An iteration budget stops the analysis pass before the first set that
// would begin with the budget used up, at the same set whatever the number of
// threads; a budget the run never reaches leaves the report as it is without
// one. The file mixes DESIGN searches that converge with some that do not,
// so its sets differ widely in cost.
TEST_F(Failure, IterationBudgetStopsAtTheSameSetWhateverTheThreads) {
    writeBytes("c.txt", fixtureBytes("designsets.txt"));
    run("c.txt");
    const std::vector<std::string> plain = undatedLines(readBytes("c.HTM"));
    RunBudget unreached;
    unreached.maxIterations = 1LL << 40;
    run("c.txt", &unreached);
    EXPECT_FALSE(unreached.spent);
    EXPECT_EQ(undatedLines(readBytes("c.HTM")), plain);
    const long long total = unreached.iterations;
    ASSERT_GT(total, 0);

    long long setsBefore = 0;
    for (const long long limit : {1LL, total / 4, total / 2}) {
        std::vector<std::string> first;
        for (const int threads : {1, 2, 8}) {
            RunBudget budget;
            budget.maxIterations = limit;
            RunOptions options;
            options.threads = threads;
            const RunResult result =
                runCapturingStderr([&] { return runVeskalor("c.txt", &budget, {}, options); });
            const std::string what = "limit " + std::to_string(limit) + ", threads " + std::to_string(threads);
            EXPECT_EQ(result.status, 1) << what;
            EXPECT_TRUE(budget.spent) << what;
            EXPECT_GE(budget.iterations, limit) << what;
            EXPECT_NE(result.diagnostics.find("veskalor: work budget spent, during case "), std::string::npos) << what;
            const std::vector<std::string> lines = undatedLines(readBytes("c.HTM"));
            if (first.empty()) first = lines;
            EXPECT_EQ(lines, first) << what;
        }
        const long long sets = std::count_if(first.begin(), first.end(),
                                             [](const std::string& line) { return line.find("<b>") != std::string::npos; });
        if (limit == 1) {
            EXPECT_EQ(sets, 1);
        }
        EXPECT_GE(sets, setsBefore) << "limit " << limit;
        setsBefore = sets;
    }
    EXPECT_LT(setsBefore, 9);
}

}  // namespace
