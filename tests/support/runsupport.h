#pragma once
// Test support for whole runs of the three programs, linked into their test
// folders as vsk_testsupport: a fresh folder per run (or per test, as its
// current folder), copies of the test's own fixtures (FIXTURE_DIR) or of the
// shared ones (SHARED_FIXTURE_DIR) in it, whole files read back byte for byte
// or as CR LF lines, and runs with their standard error captured, in process
// or in a child answering the prompt.
//
// The shared fixtures are the bundled example's case file (example.txt, a
// link to examples/example.txt, so the example exists once) and its
// reference report (example.HTM), which the tests of veskalor, boldpick and
// the robustness tests all use. They are only ever read or copied: a run
// writes its output beside its input, so a program run on example.txt where
// it lies would overwrite example.HTM. A copy made by copySharedFixture keeps
// the fixture's mode, which may be read-only; the programs only read their
// inputs, so that does not matter to them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/tempfiles.h"

namespace fs = std::filesystem;

// A new empty folder under the test temporary folder, removed with all it
// holds when the test ends; nothing is written into the source tree. A folder
// that cannot be made ends the test with an exception, before anything is
// written.
class RunFolder {
public:
    RunFolder() : folder_(testing::TempDir() + "run_") {
        if (!folder_.made())
            throw std::runtime_error("cannot make a folder in '" + testing::TempDir() + "': " + std::strerror(errno));
    }

    std::string path(const std::string& name) const { return folder_.path(name); }

    // Copies a fixture into the folder, under its own name or the given one.
    std::string copyFixture(const std::string& fixture, const std::string& as = std::string()) const {
        return copyFrom(FIXTURE_DIR, fixture, as);
    }

    // Copies a shared fixture into the folder, under its own name or the given one.
    std::string copySharedFixture(const std::string& fixture, const std::string& as = std::string()) const {
        return copyFrom(SHARED_FIXTURE_DIR, fixture, as);
    }

    bool isEmpty() const { return fs::is_empty(path("")); }

    // The names of everything in the folder (symbolic links included).
    std::set<std::string> names() const { return folder_.names(); }

private:
    std::string copyFrom(const fs::path& folder, const std::string& fixture, const std::string& as) const {
        std::string target = path(as.empty() ? fixture : as);
        fs::copy_file(folder / fixture, target, fs::copy_options::overwrite_existing);
        return target;
    }

    TempFolder folder_;
};

// A test that runs in a fresh folder as its current folder, for runs given
// file names relative to it (veskalor's report names the case file as given).
// The earlier current folder is back before the folder is removed.
class InRunFolder : public testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(folder_.path(""));
    }
    void TearDown() override { fs::current_path(previous_); }

    // The current folder the test started in (the test's build folder).
    const fs::path& startFolder() const { return previous_; }

    RunFolder folder_;

private:
    fs::path previous_;
};

// A fixture's bytes; a fixture that cannot be read fails the test instead of
// passing for an empty file.
inline std::string fixtureFileBytes(const fs::path& file) {
    if (!fs::is_regular_file(file)) throw std::runtime_error("cannot read the fixture " + file.string());
    return readBytes(file.string());
}

inline std::string fixtureBytes(const std::string& fixture) { return fixtureFileBytes(fs::path(FIXTURE_DIR) / fixture); }

inline std::string sharedFixtureBytes(const std::string& fixture) {
    return fixtureFileBytes(fs::path(SHARED_FIXTURE_DIR) / fixture);
}

// The lines of a report: every line must end in CR LF.
inline std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the last line has no CR LF: " << bytes.substr(at);
            end = bytes.size();
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A report without its third line, which holds the file names and the run's
// date and time.
inline std::string withoutRunLine(const std::string& report) {
    const std::size_t second = report.find("\r\n") + 2;
    const std::size_t third = report.find("\r\n", second) + 2;
    const std::size_t fourth = report.find("\r\n", third);
    return report.substr(0, third) + report.substr(fourth + 2);
}

// The first line at which two reports differ, for a failure message.
inline std::string firstDifference(const std::string& got, const std::string& want) {
    const std::vector<std::string> a = linesOf(got), b = linesOf(want);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
        if (x != y) return "line " + std::to_string(i + 1) + ": " + x + " instead of " + y;
    }
    return "";
}

// What a run returned and wrote to standard error.
struct RunResult {
    int status;
    std::string diagnostics;
};

template <typename Run>
RunResult runCapturingStderr(Run run) {
    testing::internal::CaptureStderr();
    int status = run();
    return {status, testing::internal::GetCapturedStderr()};
}

// Runs a step with the process's file-size limit lowered to the given bytes
// and SIGXFSZ ignored, so that a write beyond the limit is refused (cut short,
// then "File too large") instead of ending the process; both are restored.
template <typename Step>
void withFileSizeLimit(rlim_t bytes, Step step) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = bytes;
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lowered);
    step();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
}

// Runs a program in a child process that has no controlling terminal and no
// terminal on standard output, so the prompt goes to standard error and the
// answer is read from standard input, where the child finds the typed bytes.
// The child works in the given folder, so whatever it creates lands there.
template <typename Run>
RunResult runAtPrompt(Run run, const std::string& typed, const RunFolder& folder) {
    int input[2], errors[2];
    if (pipe(input) != 0 || pipe(errors) != 0) return {-1, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        if (chdir(folder.path("").c_str()) != 0) _exit(99);
        dup2(input[0], 0);
        dup2(errors[1], 2);
        freopen("/dev/null", "w", stdout);
        close(input[1]);
        close(errors[0]);
        _exit(run());
    }
    close(input[0]);
    close(errors[1]);
    const ssize_t sent = write(input[1], typed.data(), typed.size());
    close(input[1]);
    EXPECT_EQ(sent, static_cast<ssize_t>(typed.size()));
    std::string diagnostics;
    char buffer[256];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) diagnostics.append(buffer, static_cast<std::size_t>(n));
    close(errors[0]);
    int status = -1;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, diagnostics};
}
