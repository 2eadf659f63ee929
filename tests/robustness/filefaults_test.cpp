// What each program shows and leaves behind when a file cannot be used: the
// input missing, locked by another process (by flock or by a record lock) or
// named with a wildcard; the output impossible to create, locked, named too
// long or the input itself; a write refused part-way. A run that cannot open
// a file says so in one line, exits 1 and leaves every existing file as it
// was; a refused write still lets the run finish and is reported at its end
// with status 1.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/robustness/programrun.h"

namespace {

const std::string kEarlierOutput = "an earlier output\r\n";

// A folder with the program's input and an earlier output beside it.
void prepare(const RunFolder& folder, const Program& program) {
    writeBytes(folder.path(program.input), inputBytes(program));
    writeBytes(folder.path(program.output), kEarlierOutput);
}

// The output a program derives from an input name of the stem and an ending.
std::string outputNameFor(const Program& program, const std::string& stem) {
    const std::string given = fs::path(program.input).stem().string();
    return stem + std::string(program.output).substr(given.size());
}

// The run failed to open a file: status 1, one line naming that file.
void expectRefused(const ProgramOutcome& run, const Program& program, const std::string& file) {
    EXPECT_EQ(run.status, 1) << program.label;
    EXPECT_EQ(run.messageLines(program), 1) << run.diagnostics;
    EXPECT_NE(run.diagnostics.find("'" + file + "'"), std::string::npos) << run.diagnostics;
}

TEST(FileFaults, MissingInputLeavesTheOutputBesideIt) {
    for (const Program& program : kPrograms) {
        RunFolder folder;
        writeBytes(folder.path(program.output), kEarlierOutput);
        const ProgramOutcome run = runProgram(program, program.input, folder);
        expectRefused(run, program, program.input);
        EXPECT_EQ(readBytes(folder.path(program.output)), kEarlierOutput) << program.label;
        EXPECT_EQ(folder.names(), std::set<std::string>{program.output}) << program.label;
    }
}

TEST(FileFaults, NameWithWildcardIsRefused) {
    struct WildName {
        const Program& program;
        const char* input;
        const char* output;
    };
    const WildName names[] = {
        {kVeskalor, "c*se.txt", "c*se.HTM"},    {kVeskalor, "c?se.txt", "c?se.HTM"},
        {kFosmcalc, "c*se.txt", "c*seFOSM.dat"}, {kFosmcalc, "c?se.txt", "c?seFOSM.dat"},
        {kBoldpick, "r*p.htm", "r*pVSK.dat"},    {kBoldpick, "r?p.htm", "r?pVSK.dat"},
    };
    for (const WildName& name : names) {
        RunFolder folder;
        // The file of that very name exists: the name alone is refused.
        writeBytes(folder.path(name.input), inputBytes(name.program));
        writeBytes(folder.path(name.output), kEarlierOutput);
        const ProgramOutcome run = runProgram(name.program, name.input, folder);
        expectRefused(run, name.program, name.input);
        EXPECT_EQ(readBytes(folder.path(name.output)), kEarlierOutput) << name.input;
        EXPECT_EQ(folder.names().size(), 2u) << name.input;
    }
}

TEST(FileFaults, OutputThatCannotBeCreated) {
    // The output name is a link into a folder that does not exist, a link
    // through a plain file, or a folder.
    enum class Obstacle { missingFolder, plainFileAsFolder, folderInTheWay };
    const Obstacle obstacles[] = {Obstacle::missingFolder, Obstacle::plainFileAsFolder, Obstacle::folderInTheWay};
    for (const Program& program : kPrograms) {
        for (Obstacle obstacle : obstacles) {
            RunFolder folder;
            const std::string input = inputBytes(program);
            writeBytes(folder.path(program.input), input);
            writeBytes(folder.path("plain"), "a plain file\r\n");
            if (obstacle == Obstacle::missingFolder) fs::create_symlink("missing/output", folder.path(program.output));
            if (obstacle == Obstacle::plainFileAsFolder) fs::create_symlink("plain/output", folder.path(program.output));
            if (obstacle == Obstacle::folderInTheWay) fs::create_directory(folder.path(program.output));
            const std::set<std::string> before = folder.names();

            const ProgramOutcome run = runProgram(program, program.input, folder);
            expectRefused(run, program, program.output);
            EXPECT_EQ(folder.names(), before) << program.label;
            EXPECT_EQ(readBytes(folder.path(program.input)), input) << program.label;
            EXPECT_EQ(readBytes(folder.path("plain")), "a plain file\r\n") << program.label;
        }
    }
}

TEST(FileFaults, OutputNameTooLongForTheSystem) {
    // The input's name is as long as a file name may be; the output's, derived
    // from it, is longer. The file its first 255 bytes name must not be taken.
    for (const Program& program : kPrograms) {
        RunFolder folder;
        const std::string ending = fs::path(program.input).extension().string().substr(0, 2);
        const std::string stem(255 - ending.size(), 's');
        const std::string output = outputNameFor(program, stem);
        const std::string cut = output.substr(0, 255);
        writeBytes(folder.path(stem + ending), inputBytes(program));
        writeBytes(folder.path(cut), kEarlierOutput);
        const std::set<std::string> before = folder.names();

        const ProgramOutcome run = runProgram(program, stem + ending, folder);
        expectRefused(run, program, output);
        EXPECT_NE(run.diagnostics.find("File name too long"), std::string::npos) << run.diagnostics;
        EXPECT_EQ(folder.names(), before) << program.label;
        EXPECT_EQ(readBytes(folder.path(cut)), kEarlierOutput) << program.label;
    }
}

TEST(FileFaults, OutputThatIsTheInputItself) {
    enum class Same { byName, hardLink, symbolicLink };
    struct SameCase {
        const Program& program;
        std::vector<std::string> options;
        const char* input;
        const char* output;
        Same how;
    };
    // The outputs asked for by options are checked too; the report held
    // beside such an output is left as it was.
    const SameCase cases[] = {
        {kVeskalor, {}, "same.HTM", "same.HTM", Same::byName},
        {kVeskalor, {}, "case.txt", "case.HTM", Same::hardLink},
        {kVeskalor, {}, "case.txt", "case.HTM", Same::symbolicLink},
        {kVeskalor, {"--csv"}, "same.csv", "same.csv", Same::byName},
        {kVeskalor, {"--csv"}, "case.txt", "case-variables.csv", Same::hardLink},
        {kVeskalor, {"--summary"}, "case.txt", "case-summary.html", Same::symbolicLink},
        {kFosmcalc, {}, "case.txt", "caseFOSM.dat", Same::hardLink},
        {kBoldpick, {}, "report.htm", "reportVSK.dat", Same::hardLink},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(std::string(c.program.label) + " " + c.input + " " + c.output);
        RunFolder folder;
        const std::string input = inputBytes(c.program);
        writeBytes(folder.path(c.input), input);
        if (c.how == Same::hardLink) fs::create_hard_link(folder.path(c.input), folder.path(c.output));
        if (c.how == Same::symbolicLink) fs::create_symlink(c.input, folder.path(c.output));
        if (!c.options.empty()) writeBytes(folder.path("case.HTM"), kEarlierOutput);
        const std::set<std::string> before = folder.names();

        std::vector<std::string> arguments = c.options;
        arguments.push_back(c.input);
        const ProgramOutcome run = runProgramWith(c.program, arguments, folder);
        expectRefused(run, c.program, c.output);
        EXPECT_NE(run.diagnostics.find(": it is the same file as the "), std::string::npos) << run.diagnostics;
        EXPECT_EQ(readBytes(folder.path(c.input)), input);
        EXPECT_EQ(folder.names(), before);
        if (!c.options.empty()) {
            EXPECT_EQ(readBytes(folder.path("case.HTM")), kEarlierOutput);
        }
    }
}

TEST(FileFaults, BoldpickNoticesItsReportShrinkingDuringTheScan) {
    // Locks are advisory: another program may cut the report while it is
    // scanned. Its first values, more than one gathered write holds, reach
    // the output before a long sparse tail is scanned; the report is cut then.
    RunFolder folder;
    const std::string report = folder.path("report.htm");
    std::string head = "<html><body><pre>\r\n";
    for (int value = 0; value < 20000; ++value) head += "<b> 2.68\r\n";
    writeBytes(report, head);
    fs::resize_file(report, 1900u << 20);
    const std::string values = folder.path("reportVSK.dat");
    const pid_t cutter = fork();
    if (cutter == 0) {
        alarm(20);
        while (!fs::exists(values) || fs::file_size(values) == 0) usleep(200);
        _exit(truncate(report.c_str(), 100) == 0 ? 0 : 1);
    }
    const ProgramOutcome run = runProgram(kBoldpick, "report.htm", folder);
    int cut = -1;
    waitpid(cutter, &cut, 0);
    ASSERT_TRUE(WIFEXITED(cut) && WEXITSTATUS(cut) == 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.diagnostics.find("boldpick: report 'report.htm' changed during the scan: it was 1992294400 bytes long "
                                   "at the start and 100 at the end\n"),
              std::string::npos)
        << run.diagnostics;
}

TEST(FileFaults, CaseFileRenamedOverDuringTheEchoPass) {
    // Another case file is renamed over the case file's name while its many
    // sets are echoed. The analysis pass must read the file the echo showed.
    RunFolder whole, renamed;
    for (const RunFolder* folder : {&whole, &renamed}) {
        writeBytes(folder->path("case.txt"), fixtureBytes("many_sets.txt"));
        writeBytes(folder->path("other.txt"), sharedFixtureBytes("example.txt"));
    }
    ASSERT_EQ(runProgram(kVeskalor, "case.txt", whole).status, 0);
    const std::string report = renamed.path("case.HTM");
    const pid_t renamer = fork();
    if (renamer == 0) {
        alarm(20);
        while (!fs::exists(report) || fs::file_size(report) < 1000) usleep(200);
        _exit(rename(renamed.path("other.txt").c_str(), renamed.path("case.txt").c_str()) == 0 ? 0 : 1);
    }
    const ProgramOutcome run = runProgram(kVeskalor, "case.txt", renamed);
    int renaming = -1;
    waitpid(renamer, &renaming, 0);
    ASSERT_TRUE(WIFEXITED(renaming) && WEXITSTATUS(renaming) == 0);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_TRUE(withoutRunStamp(readBytes(report)) == withoutRunStamp(readBytes(whole.path("case.HTM"))));
}

TEST(FileFaults, OutOfMemoryIsOneLineAndAPrefixOfTheReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    // A 50 MB title under a 100 MB address-space limit: the echo pass holds
    // it once and gets through; the analysis pass, whose CSV rows each hold
    // the title too, runs out of memory. Before, the uncaught failure aborted
    // the program (status 134).
    const std::string caseFile = "1\r\n" + std::string(50u << 20, 'T') +
                                 "\r\nANALYSIS 1 1 1 3\r\nR NORMAL 1 0.1 1\r\n1\r\n";
    RunFolder unlimited, limited;
    writeBytes(unlimited.path("case.txt"), caseFile);
    writeBytes(limited.path("case.txt"), caseFile);
    const std::vector<std::string> arguments = {"--threads", "1", "--csv", "case.txt"};
    ASSERT_EQ(runProgramWith(kVeskalor, arguments, unlimited).status, 0);
    const ProgramOutcome run = runProgramWith(kVeskalor, arguments, limited, -1, [] {
        const rlimit limit = {100u << 20, 100u << 20};
        setrlimit(RLIMIT_AS, &limit);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.diagnostics,
              "veskalor: out of memory: the run on 'case.txt' stopped before its end; its output is incomplete\n");
    const std::string whole = withoutRunStamp(readBytes(unlimited.path("case.HTM")));
    const std::string part = withoutRunStamp(readBytes(limited.path("case.HTM")));
    EXPECT_GT(part.size(), caseFile.size() / 2);  // the echo got through
    EXPECT_LT(part.size(), whole.size());
    EXPECT_TRUE(whole.compare(0, part.size(), part) == 0);
}

// A long title is held once: the echo, the results' title line and the
// records of the case's items share it. Before, the analysis pass copied it
// into its title line and its case record, and the run's peak memory grew by
// twice the title's length.
TEST(FileFaults, LongTitleIsHeldOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory aside, so the peak shows every copy ever made";
#endif
    const long titleBytes = 64l << 20;
    long peak[2] = {0, 0};
    for (const long length : {1l, titleBytes}) {
        RunFolder folder;
        writeBytes(folder.path("case.txt"), "2\r\n" + std::string(static_cast<std::size_t>(length), 'T') +
                                                "\r\nDESIGN 1 1 2 3\r\nR LOGNOR 1 0.1 1\r\n1\r\n2\r\nShort\r\n"
                                                "ANALYSIS 1 1 1\r\nR NORMAL 1 0.1 1\r\n1\r\n");
        const ProgramOutcome run = runProgramWith(kVeskalor, {"--threads", "1", "case.txt"}, folder);
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        peak[length == titleBytes] = run.peakKilobytes;
    }
    EXPECT_LE((peak[1] - peak[0]) * 1024, titleBytes * 3 / 2) << "peak " << peak[0] << " kB, then " << peak[1] << " kB";
}

TEST(FileFaults, FileHeldByAnotherProcess) {
    for (const Program& program : kPrograms) {
        for (const auto& [inputHeld, kind] : {std::pair{true, LockKind::flock}, std::pair{false, LockKind::flock},
                                              std::pair{true, LockKind::record}, std::pair{false, LockKind::record}}) {
            RunFolder folder;
            prepare(folder, program);
            const char* held = inputHeld ? program.input : program.output;
            const LockHolder holder(folder.path(held), kind);
            ASSERT_TRUE(holder.held());
            const ProgramOutcome run = runProgram(program, program.input, folder);
            expectRefused(run, program, held);
            // A held output is not emptied: the lock is tried before the file
            // is cut.
            EXPECT_EQ(readBytes(folder.path(program.output)), kEarlierOutput) << program.label << " " << held;
            EXPECT_EQ(folder.names().size(), 2u) << program.label;
        }
    }
}

// A report with many bold markers, so that its values fill more than a
// kilobyte.
std::string reportWithManyMarkers() {
    std::string report = "<html><body><pre>\r\n";
    for (int set = 0; set < 500; ++set) report += "                  ***** BETA =<b> 3.46</b> *****\r\n";
    return report + "</font></pre></body></html>\r\n";
}

TEST(FileFaults, WriteRefusedPartWayIsReportedAtTheEnd) {
    struct Refusal {
        const Program& program;
        std::string input;
        long limit;  // bytes a file may grow to
    };
    const Refusal refusals[] = {
        {kVeskalor, sharedFixtureBytes("example.txt"), 1000},
        {kFosmcalc, fixtureBytes("many_sets.txt"), 1000},
        {kBoldpick, reportWithManyMarkers(), 1003},
    };
    for (const Refusal& refusal : refusals) {
        const Program& program = refusal.program;
        RunFolder unlimited, limited;
        writeBytes(unlimited.path(program.input), refusal.input);
        writeBytes(limited.path(program.input), refusal.input);
        ASSERT_EQ(runProgram(program, program.input, unlimited).status, 0) << program.label;
        const std::string whole = withoutRunStamp(readBytes(unlimited.path(program.output)));
        ASSERT_GT(static_cast<long>(whole.size()), refusal.limit) << program.label;

        const ProgramOutcome run = runProgram(program, program.input, limited, refusal.limit);
        EXPECT_EQ(run.status, 1) << program.label;
        EXPECT_EQ(run.messageLines(program), 1) << run.diagnostics;
        EXPECT_NE(run.diagnostics.find("'" + std::string(program.output) + "'"), std::string::npos) << run.diagnostics;
        // Everything up to the limit was written, as far as the system took it.
        EXPECT_EQ(withoutRunStamp(readBytes(limited.path(program.output))), whole.substr(0, refusal.limit))
            << program.label;
    }
}

}  // namespace
