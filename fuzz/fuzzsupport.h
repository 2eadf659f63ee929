#pragma once
// Shared pieces of the fuzz targets: a folder of this process for the files a
// run reads and writes (a TempFolder of the test support, whose whole-file
// reads and writes the targets use), standard error captured while a run
// speaks, and the check that turns a broken invariant into a finding (abort,
// so libFuzzer saves the input).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "tests/support/tempfiles.h"

// Sanitizer reports go to this descriptor; weak, so a build without the
// sanitizer runtime links too.
extern "C" __attribute__((weak)) void __sanitizer_set_report_fd(void* fd);

namespace fuzzsupport {

// A copy of the process's standard error made at first use, before any run
// has it captured; sanitizer reports are sent there too.
inline int realStderr() {
    static const int fd = [] {
        const int copy = dup(2);
        if (__sanitizer_set_report_fd) __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<long>(copy)));
        return copy;
    }();
    return fd;
}

// A broken invariant: say which and abort, so the input is kept as a crash.
inline void require(bool holds, const char* invariant) {
    if (holds) return;
    dprintf(realStderr(), "broken invariant: %s\n", invariant);
    std::abort();
}

// A folder of this process under /tmp, made at first use and removed with
// whatever is left in it when the process ends normally. Its name holds no
// "." so that output names are derived from the file-name part alone.
class FuzzFolder {
public:
    static std::string file(const std::string& name) { return folder().path(name); }

    // The names of the files in the folder.
    static std::set<std::string> names() { return folder().names(); }

    static void removeAll() {
        for (const std::string& name : names()) unlink(file(name).c_str());
    }

private:
    static const TempFolder& folder() {
        static const TempFolder made("/tmp/vskfuzz-");
        require(made.made(), "the fuzz folder can be made");
        return made;
    }
};

// Writes a file the harness needs; one that cannot be written is a broken
// invariant.
inline void writeFile(const std::string& name, const std::string& bytes) {
    require(writeBytes(name, bytes), "the fuzz input file can be written");
}

// Standard error of a run, sent into a file of the fuzz folder while the run
// lasts, so that its messages can be checked and do not flood the fuzzer's
// log. Sanitizer reports keep going to the real standard error (libFuzzer's
// own lines about a crash or a timeout inside a run land in the file, but
// the input is saved all the same).
class StderrCapture {
public:
    StderrCapture() : file_(FuzzFolder::file("stderr.log")) {
        realStderr();
        std::fflush(stderr);
        saved_ = dup(2);
        const int capture = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        require(saved_ >= 0 && capture >= 0, "standard error can be captured");
        dup2(capture, 2);
        close(capture);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and gives what was written; the file is removed.
    std::string finish() {
        restore();
        std::string written = readBytes(file_);
        unlink(file_.c_str());
        return written;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }

    std::string file_;
    int saved_ = -1;
};

// What a whole run must show on standard error: no line but warnings when it
// ends with status 0; with status 1 one or more whole lines other than
// warnings, each line naming the program.
// Any other status is a finding. A run stopped by its budget may end with
// status 1 and say nothing: the budget is the harness's, not the user's.
inline void requireStatusAndMessages(int status, const std::string& messages, const std::string& program,
                                     bool budgetSpent) {
    require(status == 0 || status == 1, "the exit status is 0 or 1");
    require(messages.empty() || messages.back() == '\n', "standard error holds whole lines");
    const std::string warning = program + ": warning: ";
    std::size_t lines = 0;  // other than warnings, which leave the status as it is
    for (std::size_t start = 0; start < messages.size(); start = messages.find('\n', start) + 1) {
        require(messages.compare(start, program.size() + 2, program + ": ") == 0, "every message names its program");
        if (messages.compare(start, warning.size(), warning) != 0) ++lines;
    }
    if (budgetSpent) return;
    require((status == 0) == (lines == 0), "standard error speaks of trouble exactly when the status is 1");
}

}  // namespace fuzzsupport
