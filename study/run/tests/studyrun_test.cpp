// Whole veskalor runs on study files: the example study, its situations
// file read back by veskalor --csv --exact, the options a study takes and
// those it refuses, and refusals that leave every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/csvreader.h"
#include "tests/support/runsupport.h"
#include "veskalor/veskalor.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(FIXTURE_DIR) / ".." / ".." / ".." / ".." / "examples";

RunResult runVeskalor(std::vector<std::string> arguments, std::string* output = nullptr) {
    arguments.insert(arguments.begin(), "veskalor");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const RunResult run =
        runCapturingStderr([&] { return runVeskalorCommandLine(static_cast<int>(arguments.size()), argv.data()); });
    const std::string written = testing::internal::GetCapturedStdout();
    if (output) *output = written;
    return run;
}

class StudyRun : public InRunFolder {
protected:
    void copyExample(const std::string& as = "en1990-study.toml") {
        fs::copy_file(kExamples / "en1990-study.toml", folder_.path(as));
    }
};

// The situation and Turkstra mode a case of the situations file stands for,
// from its title ("Steel roof: Snow leading; designed by ...").
std::string caseKey(const std::string& title) {
    const std::string situation = title.substr(0, title.find(": "));
    const std::size_t mode = title.find(": ") + 2;
    const std::string rest = title.substr(mode, title.find(';') - mode);
    return situation + "/" + (rest == "permanent actions only" ? "none" : rest.substr(0, rest.find(" leading")));
}

TEST_F(StudyRun, ExampleStudyAndItsSituationsFileAgree) {
    copyExample();
    std::string output;
    const RunResult run = runVeskalor({"en1990-study.toml"}, &output);
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.diagnostics, "");
    EXPECT_EQ(folder_.names(), (std::set<std::string>{"en1990-study.toml", "en1990-study-factors.csv",
                                                       "en1990-study-calibration.csv", "en1990-study-calibration.html",
                                                       "en1990-study-situations.txt"}));
    // The factors, the objective, the range of BETA and the lowest point, as
    // docs/guide.md shows them.
    EXPECT_EQ(output,
              "gamma_G 1.35 -> 1.203675511 (1.204)\n"
              "gamma_Q 1.5 -> 1.625465728 (1.625)\n"
              "objective 0.2180561993 at the start, 0.08594853954 at the rounded factors\n"
              "BETA 2.906205209 to 4.875162805 at the start, 3.119613149 to 4.318616358 at the rounded factors\n"
              "lowest BETA 3.119613149 in 'Steel floor' at chi 0.9 (Imposed leading)\n");

    // Every row's beta_rounded is the exact_beta that veskalor --csv --exact
    // reports for its set, digit for digit: rows of one situation and mode
    // in chi order in both files.
    const RunResult check = runVeskalor({"--csv", "--exact", "en1990-study-situations.txt"});
    EXPECT_EQ(check.status, 0) << check.diagnostics;
    std::map<std::string, std::vector<std::string>> expected, reported;
    for (const auto& row : csvRecords(readCsv("en1990-study-calibration.csv")))
        expected[row.at("situation") + "/" + row.at("mode")].push_back(row.at("beta_rounded"));
    std::size_t sets = 0;
    for (const auto& row : csvRecords(readCsv("en1990-study-situations.csv"))) {
        reported[caseKey(row.at("title"))].push_back(row.at("exact_beta"));
        EXPECT_EQ(row.at("exact_status"), "ok");
        ++sets;
    }
    EXPECT_EQ(sets, 9u + 2u * 9u + 2u * 9u + 3u * 9u);  // a set per situation, chi and Turkstra mode
    EXPECT_EQ(reported, expected);
}

TEST_F(StudyRun, StudyFlagTakesAnyNameAndTheOptions) {
    copyExample("study.txt");
    std::string output;
    const RunResult run = runVeskalor(
        {"--study", "--objective", "asym", "--calibrate", "psi_0_wind=0.3:0.9", "--threads", "2", "--index", "form",
         "study.txt"},
        &output);
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    const auto factors = csvRecords(readCsv("study-factors.csv"));
    ASSERT_EQ(factors.size(), 3u);
    EXPECT_EQ(factors[2].at("name"), "psi_0_wind");
    EXPECT_EQ(factors[2].at("lower"), "0.3");
    EXPECT_TRUE(fs::exists("study-situations.txt"));
}

// Options a study does not take, and a study refused: status 2, and no
// output made (the file's mistake named with its line).
TEST_F(StudyRun, UsageErrorsOpenNothing) {
    copyExample();
    folder_.copyFixture("refused.toml");
    const std::vector<std::vector<std::string>> runs{
        {"--weights", "w.csv", "en1990-study.toml"},
        {"--csv", "en1990-study.toml"},
        {"--exact", "en1990-study.toml"},
        {"--summary", "en1990-study.toml"},
        {"--index", "sorm", "en1990-study.toml"},
        {"--calibrate", "gamma_X", "en1990-study.toml"},
        {"refused.toml"},
        {"en1990-study.toml", "refused.toml"},
    };
    for (const auto& arguments : runs) {
        const RunResult run = runVeskalor(arguments);
        EXPECT_EQ(run.status, 2) << arguments.front() << ": " << run.diagnostics;
        EXPECT_EQ(folder_.names(), (std::set<std::string>{"en1990-study.toml", "refused.toml"})) << arguments.front();
    }
    const RunResult refused = runVeskalor({"refused.toml"});
    EXPECT_EQ(refused.diagnostics,
              "veskalor: 'refused.toml' line 22: situations[1].chi: 1.500000 is outside 0..1\n");
}

TEST_F(StudyRun, MissingStudyFileIsStatusOne) {
    const RunResult run = runVeskalor({"none.toml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.diagnostics.find("cannot open study file 'none.toml'"), std::string::npos) << run.diagnostics;
    EXPECT_TRUE(folder_.isEmpty());
}

}  // namespace
