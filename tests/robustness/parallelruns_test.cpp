// A study of many case files runs one process per file under GNU parallel
// (on one host or several, or as the tasks of a batch job's array): the
// files are independent, so each run's outputs are those of a plain run of
// that file, whichever runs first or beside which.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robustness/programrun.h"

namespace {

// GNU parallel as found on the search path, or "" when there is none.
std::string parallelProgram() {
    const char* path = std::getenv("PATH");
    std::string folders = path == nullptr ? "/usr/bin:/bin" : path;
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / "parallel";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

const char* const kCaseFiles[] = {"example.txt", "many_sets.txt", "shapes.txt"};

std::string caseBytes(const std::string& name) {
    return name == "example.txt" ? sharedFixtureBytes(name) : fixtureBytes(name);
}

// The outputs of a run of veskalor --csv on the case file NAME.txt.
std::vector<std::string> outputsOf(const std::string& caseFile) {
    const std::string stem = caseFile.substr(0, caseFile.find('.'));
    return {stem + ".HTM", stem + ".csv", stem + "-variables.csv"};
}

TEST(ParallelRuns, ThreeCaseFilesUnderGnuParallelGiveThePlainRunsOutputs) {
    const std::string parallel = parallelProgram();
    if (parallel.empty()) GTEST_SKIP() << "GNU parallel is not installed (tools/install-deps.sh test installs it)";
    RunFolder plain, underParallel;
    for (const char* caseFile : kCaseFiles) {
        writeBytes(plain.path(caseFile), caseBytes(caseFile));
        writeBytes(underParallel.path(caseFile), caseBytes(caseFile));
        const ProgramOutcome run = runProgramWith(kVeskalor, {"--threads", "2", "--csv", caseFile}, plain);
        ASSERT_EQ(run.status, 0) << caseFile << ": " << run.diagnostics;
    }

    const Program gnuParallel = {parallel.c_str(), "parallel", "", ""};
    std::vector<std::string> arguments = {"--will-cite", "--jobs", "3", "--halt", "now,fail=1",
                                          VESKALOR_PROGRAM, "--threads", "2", "--csv", "{}", ":::"};
    for (const char* caseFile : kCaseFiles) arguments.push_back(caseFile);
    const ProgramOutcome run = runProgramWith(gnuParallel, arguments, underParallel);
    ASSERT_EQ(run.status, 0) << run.diagnostics;

    for (const char* caseFile : kCaseFiles) {
        for (const std::string& output : outputsOf(caseFile)) {
            const std::string expected = withoutRunStamp(readBytes(plain.path(output)));
            ASSERT_FALSE(expected.empty()) << output;
            EXPECT_EQ(withoutRunStamp(readBytes(underParallel.path(output))), expected) << output;
        }
    }
}

}  // namespace
