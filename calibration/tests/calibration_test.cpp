// Whole calibration runs of veskalor (--calibrate) on small studies, against
// values computed once by an independent FORM solve and minimiser
// (independent_calibration.py beside this file), and the calibrated case
// file read back by veskalor's own exact check.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "veskalor/veskalor.h"
#include "tests/support/csvreader.h"
#include "tests/support/runsupport.h"

namespace {

// veskalor's whole command line with the arguments; status and standard
// error, and its standard output in `output` when given.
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

// The rows of a CSV file by column name.
std::vector<std::map<std::string, std::string>> records(const std::string& path) { return csvRecords(readCsv(path)); }

std::map<std::string, double> calibratedFactors(const std::string& path) {
    std::map<std::string, double> factors;
    for (const auto& row : records(path)) factors[row.at("name")] = std::stod(row.at("calibrated"));
    return factors;
}

class Calibration : public InRunFolder {};

// One set, one free factor: the published code-calibration example, whose
// design-point resistance factor is 1/1.145 (1.1462 from the file's
// three-decimal inputs). BETA at the calibrated factor is the target.
TEST_F(Calibration, PublishedExample) {
    folder_.copyFixture("published.txt");
    std::string output;
    const RunResult run = runVeskalor({"--calibrate", "Resistance", "published.txt"}, &output);
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    // A line per factor, then the objective and the range of BETA.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> all;
        for (std::size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
            all.push_back(output.substr(at, end - at));
        return all;
    }();
    ASSERT_EQ(lines.size(), 3u) << output;
    EXPECT_EQ(lines[0].rfind("Resistance 0.8730000257 -> 0.8724", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - 8), " (0.872)");
    EXPECT_EQ(lines[1].rfind("objective ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("BETA ", 0), 0u);
    const double factor = calibratedFactors("published-factors.csv").at("Resistance");
    EXPECT_NEAR(1 / factor, 1.1462, 5e-4);
    EXPECT_NEAR(factor, 0.8724737885, 1e-6 * 0.8724737885);  // the independent solve
    const auto rows = records("published-calibration.csv");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(std::stod(rows[0].at("beta_calibrated")), 4.3, 1e-6);
}

struct StudyCase {
    const char* what;
    std::vector<std::string> options;
    std::map<std::string, double> expected;  // by the independent computation
    std::vector<std::string> atBound;
};

// The study of two resistances and two loads, nine load ratios each: the
// calibrated factors within 1e-4 relative of the independent computation.
TEST_F(Calibration, StudyMatchesAnIndependentComputation) {
    const std::vector<std::string> three{"--calibrate", "Steel", "--calibrate", "Concrete", "--calibrate", "Live"};
    const std::vector<std::string> asym{"--objective", "asym", "--weights", "weights.csv"};
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const StudyCase cases[] = {
        {"sym, one factor", {"--calibrate", "Live"}, {{"Live", 2.304567086}}, {}},
        {"asym with weights, one factor", join({"--calibrate", "Live"}, asym), {{"Live", 9.318799427}}, {}},
        {"sym, three factors", three, {{"Steel", 1.041025239}, {"Concrete", 0.8714668907}, {"Live", 1.445390747}}, {}},
        {"asym with weights, three factors",
         join(three, asym),
         {{"Steel", 1.025555289}, {"Concrete", 0.8513972483}, {"Live", 1.465409446}},
         {}},
        {"a factor at its bound",
         {"--calibrate", "Steel", "--calibrate", "Concrete", "--calibrate", "Live=1:1.3"},
         {{"Steel", 1.003957668}, {"Concrete", 0.8355938284}, {"Live", 1.3}},
         {"Live"}},
    };
    folder_.copyFixture("study.txt");
    folder_.copyFixture("weights.csv");
    for (const StudyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = runVeskalor(join(c.options, {"study.txt"}));
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        const std::map<std::string, double> factors = calibratedFactors("study-factors.csv");
        ASSERT_EQ(factors.size(), c.expected.size());
        for (const auto& [name, value] : c.expected) EXPECT_NEAR(factors.at(name), value, 1e-4 * value) << name;
        for (const auto& row : records("study-factors.csv")) {
            const bool bound = std::find(c.atBound.begin(), c.atBound.end(), row.at("name")) != c.atBound.end();
            EXPECT_EQ(row.at("at_bound"), bound ? "true" : "false") << row.at("name");
        }
    }
}

// Every output is the same bytes on 1 and on 8 threads (the page and the
// report but for their run time).
TEST_F(Calibration, SameBitsWhateverTheThreads) {
    folder_.copyFixture("study.txt");
    folder_.copyFixture("weights.csv");
    const std::vector<std::string> outputs{"study-factors.csv", "study-calibration.csv", "study-calibrated.txt",
                                           "study-calibration.html", "study.HTM"};
    std::map<std::string, std::string> first;
    for (const char* threads : {"1", "8"}) {
        const RunResult run = runVeskalor({"--threads", threads, "--calibrate", "Steel", "--calibrate", "Concrete",
                                           "--calibrate", "Live", "--objective", "asym", "--weights", "weights.csv",
                                           "study.txt"});
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        for (const std::string& output : outputs) {
            std::string bytes = readBytes(output);
            const std::size_t run = bytes.find("<tr><th>Run</th>");
            if (output == "study-calibration.html" && run != std::string::npos)
                bytes.erase(run, bytes.find("\r\n", run) - run);
            if (output == "study.HTM") bytes = withoutRunLine(bytes);
            if (first.count(output) == 0) first[output] = bytes;
            else EXPECT_TRUE(bytes == first[output]) << output << " differs on " << threads << " threads";
        }
    }
}

// veskalor --csv on the calibrated case file gives exact_beta equal to
// beta_rounded in every printed digit, and Xn(1) equal to xn1_rounded; the
// calibrated file is the case file with the freed factors' fields replaced,
// every other byte as it was.
TEST_F(Calibration, CalibratedCaseFileReadsBackAsComputed) {
    folder_.copyFixture("study.txt");
    ASSERT_EQ(runVeskalor({"--calibrate", "Steel", "--calibrate", "Concrete", "--calibrate", "Live", "study.txt"}).status,
              0);
    // Each freed factor's field as the fixture writes it, with the bytes before it on its line.
    const std::map<std::string, std::string> fields{
        {"Steel", "Steel LOGNOR 1.100 0.080 "}, {"Concrete", "Concrete  LOGNOR 1.200 0.150   "}, {"Live", "0.250 "}};
    const std::map<std::string, std::string> given{{"Steel", "1.100"}, {"Concrete", "1.5"}, {"Live", "1.500"}};
    std::string expected = fixtureBytes("study.txt");
    for (const auto& row : records("study-factors.csv")) {
        const std::string& name = row.at("name");
        const std::string from = fields.at(name) + given.at(name);
        const std::string to = fields.at(name) + row.at("rounded");
        for (std::size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at + to.size()))
            expected.replace(at, from.size(), to);
    }
    // The DESIGN case, which does not take part, keeps its Steel factor.
    const std::size_t design = expected.find("DESIGN");
    expected.replace(expected.find("Steel LOGNOR 1.100 0.080 ", design), std::string("Steel LOGNOR 1.100 0.080 ").size() + 5,
                     "Steel LOGNOR 1.100 0.080 1.100");
    EXPECT_EQ(readBytes("study-calibrated.txt"), expected);

    const auto calibrated = records("study-calibration.csv");
    ASSERT_EQ(runVeskalor({"--csv", "study-calibrated.txt"}).status, 0);
    const auto sets = records("study-calibrated.csv");
    std::size_t compared = 0;
    for (const auto& row : calibrated)
        for (const auto& set : sets)
            if (set.at("case") == row.at("case") && set.at("set") == row.at("set")) {
                EXPECT_EQ(set.at("exact_beta"), row.at("beta_rounded")) << row.at("case") << "/" << row.at("set");
                EXPECT_EQ(set.at("xn1"), row.at("xn1_rounded")) << row.at("case") << "/" << row.at("set");
                ++compared;
            }
    EXPECT_EQ(compared, calibrated.size());
}

// A weights file that is also one of the run's outputs is read as it was
// before the run empties it.
TEST_F(Calibration, WeightsFileAmongTheOutputs) {
    folder_.copyFixture("study.txt");
    folder_.copyFixture("weights.csv", "study-factors.csv");
    const RunResult run = runVeskalor({"--calibrate", "Steel", "--calibrate", "Concrete", "--calibrate", "Live",
                                       "--objective", "asym", "--weights", "study-factors.csv", "study.txt"});
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_NEAR(calibratedFactors("study-factors.csv").at("Live"), 1.465409446, 1e-4 * 1.465409446);
}

// A load whose nominal value is 0 is always 0, as in the exact check: a set
// with such a load calibrates as the same set without the variable.
TEST_F(Calibration, ZeroLoadIsNoTermOfTheLimitState) {
    const char* const header = "ANALYSIS 3 7 2 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nD NORMAL 1 0.1 1.35\r\nL GUMBEL 0.6 0.25 1.5\r\n";
    writeBytes("zero.txt", std::string("1\r\nWith a zero load\r\n") + header + "0 1 0\r\n0 0.5 0.5\r\n");
    writeBytes("apart.txt", "2\r\nWithout\r\nANALYSIS 2 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nD NORMAL 1 0.1 1.35\r\n0 1\r\n"
                            "With the load\r\nANALYSIS 3 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nD NORMAL 1 0.1 1.35\r\n"
                            "L GUMBEL 0.6 0.25 1.5\r\n0 0.5 0.5\r\n");
    ASSERT_EQ(runVeskalor({"--calibrate", "R", "zero.txt"}).status, 0);
    ASSERT_EQ(runVeskalor({"--calibrate", "R", "apart.txt"}).status, 0);
    const double apart = calibratedFactors("apart-factors.csv").at("R");
    EXPECT_NEAR(calibratedFactors("zero-factors.csv").at("R"), apart, 1e-6 * apart);
    for (const auto& row : records("zero-calibration.csv")) EXPECT_NE(row.at("beta_start"), "nan");
}

// A case without a positive target BETA is calibrated to 3, with one warning
// for the case.
TEST_F(Calibration, MissingTargetIsThreeWithAWarning) {
    writeBytes("notarget.txt",
               "1\r\nNo target\r\nANALYSIS 2 7 2 0\r\nR LOGNOR 1.1 0.1 0.9\r\nQ GUMBEL 1 0.2 1.5\r\n1 1\r\n1 2\r\n");
    const RunResult run = runVeskalor({"--calibrate", "R", "notarget.txt"});
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.diagnostics,
              "veskalor: warning: case 1 of 'notarget.txt' gives no positive target BETA; its sets are calibrated to 3\n");
    for (const auto& row : records("notarget-calibration.csv")) EXPECT_EQ(row.at("target_beta"), "3");
}

struct Refusal {
    const char* what;
    std::vector<std::string> arguments;
    const char* message;  // the one line on standard error
};

// Each refusal: status 2, one line, and every file as it was: outputs of
// earlier runs keep their bytes and no output is created, for the files
// before the refused one as well.
TEST_F(Calibration, RefusalsLeaveEveryFileAsItWas) {
    const Refusal refusals[] = {
        {"unknown name", {"--calibrate", "Wind", "study.txt"},
         "veskalor: --calibrate 'Wind': no variable of a taking-part case of 'study.txt' has that name"},
        {"name only a left-out case has", {"--calibrate", "Snow", "mixed.txt"},
         "veskalor: --calibrate 'Snow': no variable of a taking-part case of 'mixed.txt' has that name"},
        {"negative factor", {"--calibrate", "Uplift", "mixed.txt"},
         "veskalor: --calibrate 'Uplift': its factor is negative in case 1 of 'mixed.txt' (the variable's sign "
         "depends on it)"},
        {"bad bounds", {"--calibrate", "Live=2:1", "study.txt"},
         "veskalor: --calibrate: --calibrate 'Live=2:1': bad bounds: LO:HI with 0.0005 <= LO < HI (see 'veskalor "
         "--help')"},
        {"no set takes part", {"--calibrate", "Steel", "design.txt"},
         "veskalor: 'design.txt': no set takes part in the calibration (an ANALYSIS case of type code 7 with every "
         "partial factor given)"},
        {"every factor of a case free",
         {"--calibrate", "Steel", "--calibrate", "Dead", "--calibrate", "Live", "study.txt"},
         "veskalor: every factor of case 1 of 'study.txt' is free, so the design equation fixes only their ratios: "
         "fix one factor of case 1"},
        {"the second file refused", {"--calibrate", "Live", "study.txt", "mixed.txt"},
         "veskalor: --calibrate 'Live': no variable of a taking-part case of 'mixed.txt' has that name"},
        {"no weights file", {"--calibrate", "Live", "--weights", "none.csv", "study.txt"},
         "veskalor: cannot open weights file 'none.csv': No such file or directory"},
        {"weights without the header", {"--calibrate", "Live", "--weights", "noheader.csv", "study.txt"},
         "veskalor: weights file 'noheader.csv' line 1: the header row is not \"case,set,weight\""},
        {"negative weight", {"--calibrate", "Live", "--weights", "negative.csv", "study.txt"},
         "veskalor: weights file 'negative.csv' line 2: the weight '-1' is not a number of 0 or more"},
        {"weight not finite", {"--calibrate", "Live", "--weights", "infinite.csv", "study.txt"},
         "veskalor: weights file 'infinite.csv' line 3: the weight 'inf' is not a number of 0 or more"},
        {"every weight 0", {"--calibrate", "Live", "--weights", "zero.csv", "study.txt"},
         "veskalor: weights file 'zero.csv': every set taking part has the weight 0"},
        {"no such case", {"--calibrate", "Live", "--weights", "nocase.csv", "study.txt"},
         "veskalor: weights file 'nocase.csv' line 2: no case '4'"},
        {"no such set", {"--calibrate", "Live", "--weights", "noset.csv", "study.txt"},
         "veskalor: weights file 'noset.csv' line 2: case 2 has no set '10'"},
        {"a row twice", {"--calibrate", "Live", "--weights", "twice.csv", "study.txt"},
         "veskalor: weights file 'twice.csv' line 3: the row is given twice"},
    };
    folder_.copyFixture("study.txt");
    writeBytes("mixed.txt",
               "2\r\nUplift\r\nANALYSIS 3 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nUplift NORMAL 1 0.1 -0.9\r\n"
               "Dead NORMAL 1 0.1 1.35\r\n1 0.2 1\r\nSnow, no factors\r\nANALYSIS 2 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\n"
               "Snow GUMBEL 1 0.2 0\r\n1 1\r\n");
    writeBytes("design.txt", "1\r\nDesign\r\nDESIGN 2 1 1 3.8\r\nSteel LOGNOR 1.1 0.1 0.9\r\nDead NORMAL 1 0.1 1.35\r\n1 1\r\n");
    writeBytes("noheader.csv", "1,,2\r\n");
    writeBytes("negative.csv", "case,set,weight\r\n1,,-1\r\n");
    writeBytes("infinite.csv", "case,set,weight\n1,,1\n2,1,inf\n");
    writeBytes("zero.csv", "case,set,weight\r\n1,,0\r\n2,,0\r\n");
    writeBytes("nocase.csv", "case,set,weight\r\n4,,1\r\n");
    writeBytes("noset.csv", "case,set,weight\r\n2,10,1\r\n");
    writeBytes("twice.csv", "case,set,weight\r\n2,3,1\r\n2,3,2\r\n");
    // Outputs of an earlier run, which a refused run must leave alone.
    for (const char* old : {"study.HTM", "study-factors.csv", "study-calibrated.txt", "mixed.HTM"})
        writeBytes(old, std::string("earlier ") + old);
    const std::set<std::string> before = folder_.names();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const RunResult run = runVeskalor(r.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.diagnostics, std::string(r.message) + "\n");
        EXPECT_EQ(folder_.names(), before);
        for (const char* old : {"study.HTM", "study-factors.csv", "study-calibrated.txt", "mixed.HTM"})
            EXPECT_EQ(readBytes(old), std::string("earlier ") + old);
    }
}

// A case file named at the prompt is checked before its run opens an output.
TEST_F(Calibration, RefusalOfANameTypedAtThePrompt) {
    folder_.copyFixture("study.txt");
    writeBytes("study.HTM", "earlier report");
    const RunResult run = runAtPrompt(
        [] {
            std::string program = "veskalor", option = "--calibrate", name = "Wind";
            char* argv[] = {program.data(), option.data(), name.data(), nullptr};
            return runVeskalorCommandLine(3, argv);
        },
        "study.txt\n", folder_);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.diagnostics.find("veskalor: --calibrate 'Wind': no variable of a taking-part case of 'study.txt' "
                                   "has that name\n"),
              std::string::npos)
        << run.diagnostics;
    EXPECT_EQ(readBytes("study.HTM"), "earlier report");
    EXPECT_EQ(folder_.names(), (std::set<std::string>{"study.txt", "study.HTM"}));
}

}  // namespace
