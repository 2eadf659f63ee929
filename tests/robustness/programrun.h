#pragma once
// Support for running the programs as a user does: a fresh folder per test,
// the built executable started in it with its arguments as a child process
// with no terminal, optionally under a file-size limit, and a second process
// that holds a file locked meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/runsupport.h"

namespace fs = std::filesystem;

// One of the three programs: its executable, the name it is given and the
// name of the output it derives from it.
struct Program {
    const char* executable;
    const char* label;  // the program's name, as its messages begin
    const char* input;
    const char* output;
};
const Program kVeskalor = {VESKALOR_PROGRAM, "veskalor", "case.txt", "case.HTM"};
const Program kFosmcalc = {FOSMCALC_PROGRAM, "fosmcalc", "case.txt", "caseFOSM.dat"};
const Program kBoldpick = {BOLDPICK_PROGRAM, "boldpick", "report.htm", "reportVSK.dat"};
const Program kPrograms[] = {kVeskalor, kFosmcalc, kBoldpick};

// The input a program is given where any good one serves: the bundled
// example, or its report for boldpick.
inline std::string inputBytes(const Program& program) {
    return sharedFixtureBytes(program.label == std::string("boldpick") ? "example.HTM" : "example.txt");
}

// The report with the run's date and time blanked, so two runs compare.
inline std::string withoutRunStamp(std::string output) {
    const std::size_t line3 = output.find("veskalor => ");
    const std::size_t end = output.find("\r\n", line3);
    if (line3 != std::string::npos && end != std::string::npos && end >= 19) output.replace(end - 19, 19, 19, '#');
    return output;
}

// What a run showed the user.
struct ProgramOutcome {
    int status;  // the exit status; 128 + the signal when a signal ended it
    std::string diagnostics;
    std::string output;  // what it wrote to standard output
    long peakKilobytes = 0;  // the most memory the run held at once (its peak resident set)

    // The number of lines on standard error other than warnings, each of
    // which must begin with the program's name, as warnings do too.
    int messageLines(const Program& program) const {
        if (!diagnostics.empty() && diagnostics.back() != '\n') return -1;  // a line cut short
        const std::string head = std::string(program.label) + ": ";
        const std::string warning = head + "warning: ";
        int lines = 0;
        for (std::size_t at = 0; at < diagnostics.size(); at = diagnostics.find('\n', at) + 1) {
            EXPECT_EQ(diagnostics.compare(at, head.size(), head), 0) << diagnostics;
            if (diagnostics.compare(at, warning.size(), warning) != 0) ++lines;
        }
        return lines;
    }
};

// Runs a program with the given arguments in a folder, as a new session (no
// controlling terminal) with standard input empty; standard output and error
// go to files outside the folder. A file-size limit, when given, holds for
// the run with SIGXFSZ ignored, so a write beyond it is refused instead of
// ending the program. beforeStart, when given, runs in the child just before
// the program starts (to close or replace its standard streams, say).
inline ProgramOutcome runProgramWith(const Program& program, const std::vector<std::string>& arguments,
                                     const RunFolder& folder, long fileSizeLimit = -1,
                                     const std::function<void()>& beforeStart = {}) {
    RunFolder streams;
    const std::string out = streams.path("stdout");
    const std::string err = streams.path("stderr");
    std::vector<char*> argv{const_cast<char*>(program.label)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int in = open("/dev/null", O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || outFd < 0 || errFd < 0 || chdir(folder.path("").c_str()) != 0) _exit(120);
        dup2(in, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (fileSizeLimit >= 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (beforeStart) beforeStart();
        execv(program.executable, argv.data());
        _exit(121);
    }
    int status = -1;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), readBytes(err), readBytes(out),
            usage.ru_maxrss};
}

// Runs a program with one argument, as runProgramWith does.
inline ProgramOutcome runProgram(const Program& program, const std::string& argument, const RunFolder& folder,
                                 long fileSizeLimit = -1, const std::function<void()>& beforeStart = {}) {
    return runProgramWith(program, {argument}, folder, fileSizeLimit, beforeStart);
}

// The two kinds of lock other programs take: flock, or a record lock of the
// whole file (fcntl, lockf).
enum class LockKind { flock, record };

// Takes an exclusive lock of the kind on an open file; true when it is held.
inline bool lockExclusively(int fd, LockKind kind) {
    if (kind == LockKind::flock) return flock(fd, LOCK_EX) == 0;
    return lockf(fd, F_TLOCK, 0) == 0;
}

// A second process that holds an exclusive lock on a file from construction
// until destruction.
class LockHolder {
public:
    explicit LockHolder(const fs::path& file, LockKind kind = LockKind::flock) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(file.c_str(), O_RDWR);
            const char held = fd >= 0 && lockExclusively(fd, kind) ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(1);
            char ignored;
            while (read(release[0], &ignored, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char held = 'n';
        held_ = read(ready[0], &held, 1) == 1 && held == 'y';
        close(ready[0]);
    }
    ~LockHolder() {
        if (release_ >= 0) close(release_);
        if (child_ > 0) waitpid(child_, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
};
