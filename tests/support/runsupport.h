#pragma once
// Test support for whole runs of fosmcalc and boldpick, linked into both test
// folders as vsk_testsupport: a fresh folder per run, copies of the test's own
// fixtures (FIXTURE_DIR) in it, whole files read back byte for byte, and runs
// with their standard error captured, in process or in a child answering the
// prompt.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

// A new empty folder under the test temporary folder, removed with all it
// holds when the test ends; nothing is written into the source tree.
class RunFolder {
public:
    RunFolder() {
        std::string pattern = testing::TempDir() + "run_XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    ~RunFolder() { fs::remove_all(path_); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    std::string path(const std::string& name) const { return (path_ / name).string(); }

    // Copies a fixture into the folder, under its own name or the given one.
    std::string copyFixture(const std::string& fixture, const std::string& as = std::string()) const {
        std::string target = path(as.empty() ? fixture : as);
        fs::copy_file(fs::path(FIXTURE_DIR) / fixture, target, fs::copy_options::overwrite_existing);
        return target;
    }

    bool isEmpty() const { return fs::is_empty(path_); }

    // The names of everything in the folder (symbolic links included).
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(path_)) found.insert(entry.path().filename().string());
        return found;
    }

private:
    fs::path path_;
};

inline std::string readBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string fixtureBytes(const std::string& fixture) { return readBytes(std::string(FIXTURE_DIR) + "/" + fixture); }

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
