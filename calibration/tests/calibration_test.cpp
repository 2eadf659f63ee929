// Whole calibration runs of veskalor (--calibrate) on small studies, against
// values computed once by an independent FORM solve and minimiser
// (independent_calibration.py beside this file), and the calibrated case
// file read back by veskalor's own exact check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calibration/tests/calibrationcli.h"

namespace {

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
    // The start as the case file's single-precision factor shows it.
    ASSERT_EQ(lines.size(), 5u) << output;
    EXPECT_EQ(lines[0].rfind("Resistance 0.873 -> 0.8724", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - 8), " (0.872)");
    EXPECT_EQ(lines[1].rfind("objective ", 0), 0u);
    EXPECT_EQ(lines[2], "index form: FORM's BETA at the nearest design point");
    EXPECT_EQ(lines[3].rfind("BETA ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Brent stopped after ", 0), 0u) << lines[4];
    EXPECT_NE(lines[4].find(" evaluations: the bracket of the factor narrowed to 3e-8 of it"), std::string::npos);
    const double factor = calibratedFactors("published-factors.csv").at("Resistance");
    EXPECT_NEAR(1 / factor, 1.1462, 5e-4);
    EXPECT_NEAR(factor, 0.8724737885, 1e-6 * 0.8724737885);  // the independent solve
    // A resistance's factor multiplies Xn(1): its gamma is 1/factor.
    EXPECT_NEAR(std::stod(records("published-factors.csv").at(0).at("gamma")), 1 / factor, 1e-9);
    const auto rows = records("published-calibration.csv");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(std::stod(rows[0].at("beta_calibrated")), 4.3, 1e-6);
}

// The same example on the index of the integrated failure probability: the
// factor whose integrated index is the target, against an independent
// integral (a tensor Simpson rule over the two loads); the file gives the
// three indexes at the start and at the rounded factor.
TEST_F(Calibration, PublishedExampleOnTheIntegratedIndex) {
    folder_.copyFixture("published.txt");
    const RunResult run = runVeskalor({"--calibrate", "Resistance", "--index", "integral", "published.txt"});
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    const double factor = calibratedFactors("published-factors.csv").at("Resistance");
    EXPECT_NEAR(factor, 0.8703723574, 1e-6 * 0.8703723574);  // the independent integral
    const auto rows = records("published-calibration.csv");
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    EXPECT_NEAR(std::stod(row.at("beta_calibrated")), 4.3, 1e-6);
    EXPECT_EQ(row.at("beta_start"), row.at("beta_start_integral"));
    EXPECT_EQ(row.at("beta_rounded"), row.at("beta_rounded_integral"));
    // FORM's index at the start is the one a calibration on FORM starts from;
    // the curved surface puts both others below it.
    EXPECT_NEAR(std::stod(row.at("beta_start_form")), 4.297598244, 1e-8);
    EXPECT_LT(std::stod(row.at("beta_start_sorm")), std::stod(row.at("beta_start_form")));
    EXPECT_LT(std::stod(row.at("beta_start_integral")), std::stod(row.at("beta_start_form")));
}

// Standard output, the page and every row of NAME-calibration.csv say which
// index the objective took; the default is FORM's.
TEST_F(Calibration, EveryOutputNamesTheIndex) {
    struct Named {
        std::vector<std::string> options;
        const char* word;
        const char* meaning;
    };
    const Named cases[] = {
        {{}, "form", "FORM's BETA at the nearest design point"},
        {{"--index", "form"}, "form", "FORM's BETA at the nearest design point"},
        {{"--index", "sorm"}, "sorm", "-Phi^-1 of Tvedt's SORM failure probability at the nearest design point"},
        {{"--index", "integral"}, "integral", "-Phi^-1 of the integrated failure probability"},
    };
    folder_.copyFixture("study.txt");
    for (const Named& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<std::string> arguments{"--calibrate", "Live"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("study.txt");
        std::string output;
        const RunResult run = runVeskalor(arguments, &output);
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        const std::string line = std::string("\nindex ") + c.word + ": " + c.meaning + "\n";
        EXPECT_NE(output.find(line), std::string::npos) << output;
        std::string meaning = c.meaning;  // as HTML
        for (std::size_t at; (at = meaning.find('\'')) != std::string::npos;) meaning.replace(at, 1, "&#39;");
        const std::string row = std::string("<tr><th>Index</th><td>") + c.word + ": " + meaning + "</td></tr>";
        EXPECT_NE(readBytes("study-calibration.html").find(row), std::string::npos);
        const auto rows = records("study-calibration.csv");
        ASSERT_FALSE(rows.empty());
        for (const auto& r : rows) EXPECT_EQ(r.at("index"), c.word);
    }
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
        {"asym, given in any case, with weights, one factor",
         {"--calibrate", "Live", "--objective", "Asym", "--weights", "weights.csv"},
         {{"Live", 9.318799427}},
         {}},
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

// A FRECHET wind gives the set two design points; a solve warm-started from
// the last trial's can keep to the farther one, so that the factor found
// depended on the bounds (0.7808 within 0.01:100). At 0.774557, Xn(1) =
// 1.22 / 0.774557, bench/multistart gives the nearest design point's index
// as 4.5500005.
TEST_F(Calibration, TheBoundsDoNotChooseTheDesignPoint) {
    folder_.copyFixture("steelwind.txt");
    for (const char* bounds : {"Steel", "Steel=0.5:1.0", "Steel=0.7:0.9"}) {
        SCOPED_TRACE(bounds);
        const RunResult run = runVeskalor({"--calibrate", bounds, "steelwind.txt"});
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        EXPECT_NEAR(calibratedFactors("steelwind-factors.csv").at("Steel"), 0.774557, 1e-6);
    }
}

// Every output is the same bytes on 1 and on 8 threads (the page and the
// report but for their run time).
TEST_F(Calibration, SameBitsWhateverTheThreads) {
    folder_.copyFixture("study.txt");
    folder_.copyFixture("weights.csv");
    const std::vector<std::string> outputs{"study-factors.csv", "study-calibration.csv", "study-calibrated.txt",
                                           "study-calibration.html", "study.HTM"};
    for (const char* index : {"form", "integral"}) {
        SCOPED_TRACE(index);
        std::map<std::string, std::string> first;
        for (const char* threads : {"1", "8"}) {
            const RunResult run = runVeskalor({"--threads", threads, "--calibrate", "Steel", "--calibrate", "Concrete",
                                               "--calibrate", "Live", "--objective", "asym", "--weights", "weights.csv",
                                               "--index", index, "study.txt"});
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

// Where the report's iteration does not converge, the closing warning says
// so; in a calibration run one more line says that the calibration took the
// exact index, so the two do not seem to contradict each other. Without
// --calibrate the warning stands alone.
TEST_F(Calibration, NonConvergedSetsWarningSaysWhichIndexWasTaken) {
    writeBytes("heavy.txt", "1\r\nHeavy tail\r\nANALYSIS 2 7 2 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nQ FRECHET 1 0.8 1.5\r\n"
                            "0 1\r\n0 2\r\n");
    const char* const warning =
        "veskalor: warning: 2 of 2 sets did not converge; their blocks in heavy.HTM begin with the message\n";
    const RunResult plain = runVeskalor({"heavy.txt"});
    EXPECT_EQ(plain.diagnostics, warning);
    const RunResult run = runVeskalor({"--calibrate", "R", "heavy.txt"});
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.diagnostics, std::string(warning) +
                                   "veskalor: warning: the calibration took the exact FORM index of each set, which "
                                   "has no such message\n");
}

// A factor calibrated at a bound whose nearest three decimals lie beyond it
// is rounded toward the inside: the calibrated case file stays within the
// bounds the user gave.
TEST_F(Calibration, RoundingStaysWithinTheBounds) {
    struct Bounded {
        const char* option;
        const char* rounded;
        const char* ending;  // of the factor's line on standard output
    };
    // Live alone calibrates to about 2.3.
    const Bounded cases[] = {{"Live=1:1.2996", "1.299", " (1.299, at the upper bound)\n"},
                             {"Live=2.5004:3", "2.501", " (2.501, at the lower bound)\n"}};
    folder_.copyFixture("study.txt");
    for (const Bounded& c : cases) {
        SCOPED_TRACE(c.option);
        std::string output;
        const RunResult run = runVeskalor({"--calibrate", c.option, "study.txt"}, &output);
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        EXPECT_EQ(output.find(c.ending), output.find('\n') + 1 - std::string(c.ending).size()) << output;
        EXPECT_NE(output.find("\n1 case does not take part (case 3, a DESIGN case)\n"), std::string::npos) << output;
        const auto rows = records("study-factors.csv");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at("rounded"), c.rounded);
        EXPECT_EQ(rows[0].at("at_bound"), "true");
        EXPECT_EQ(rows[0].at("gamma"), "");  // a load's factor has none
    }
}

// Equal weights give the factors of no weights at all, whatever their size.
TEST_F(Calibration, EqualWeightsOfAnySize) {
    folder_.copyFixture("study.txt");
    ASSERT_EQ(runVeskalor({"--calibrate", "Live", "study.txt"}).status, 0);
    const std::string unweighted = records("study-factors.csv").at(0).at("calibrated");
    for (const char* weight : {"1e308", "1.7e308", "1e-300", "4e-320"}) {
        SCOPED_TRACE(weight);
        writeBytes("equal.csv", std::string("case,set,weight\r\n1,,") + weight + "\r\n2,," + weight + "\r\n");
        const RunResult run = runVeskalor({"--calibrate", "Live", "--weights", "equal.csv", "study.txt"});
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        EXPECT_EQ(records("study-factors.csv").at(0).at("calibrated"), unweighted);
    }
}

// A set whose solve fails at the start factors is left out whole, with its
// reason on standard error and on the page; the others calibrate as they
// would alone.
TEST_F(Calibration, SetFailingAtTheStartIsLeftOut) {
    const std::string good = "Good\r\nANALYSIS 2 7 2 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nQ GUMBEL 1 0.2 1.5\r\n1 1\r\n1 2\r\n";
    const std::string bad = "No C.O.V.\r\nANALYSIS 2 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nQ NORMAL 1.05 0 1.5\r\n0 1\r\n";
    writeBytes("alone.txt", "1\r\n" + good);
    writeBytes("both.txt", "2\r\n" + good + bad);
    ASSERT_EQ(runVeskalor({"--calibrate", "R", "alone.txt"}).status, 0);
    const RunResult run = runVeskalor({"--calibrate", "R", "both.txt"});
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_NE(run.diagnostics.find("veskalor: warning: 1 set of 'both.txt' is left out of the calibration: its solve "
                                   "fails at the start factors (case 2 set 1: bad-input)\n"),
              std::string::npos)
        << run.diagnostics;
    EXPECT_EQ(records("both-factors.csv").at(0).at("calibrated"), records("alone-factors.csv").at(0).at("calibrated"));
    const auto rows = records("both-calibration.csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].at("weight"), "0");
    const std::string page = readBytes("both-calibration.html");
    EXPECT_NE(page.find("<td>2</td><td>1</td><td>bad-input</td>"), std::string::npos);
}

// chi in NAME-calibration.csv: the variable loads' share of the loads'
// nominal values, the last variable's by default or those --chi names; a
// favourable load counts in neither sum.
TEST_F(Calibration, LoadRatioOfEachSet) {
    folder_.copyFixture("study.txt");
    writeBytes("uplift.txt", "1\r\nWith uplift\r\nANALYSIS 4 7 2 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\n"
                             "Dead NORMAL 1 0.1 1.35\r\nUp NORMAL 1 0.1 -0.9\r\nLive GUMBEL 0.6 0.25 1.5\r\n"
                             "0 0.75 0.5 0.25\r\n0 0.5 0.1 0.5\r\n");
    struct Ratios {
        const char* what;
        std::vector<std::string> options;
        const char* file;
        std::vector<double> chi;  // of the first sets
    };
    const Ratios cases[] = {
        {"the last variable", {}, "study", {0.1, 0.2, 0.3}},
        {"a load named", {"--chi", "Dead"}, "study", {0.9, 0.8, 0.7}},
        {"two loads named", {"--chi", "Dead", "--chi", "Live"}, "study", {1, 1, 1}},
        {"a favourable load in neither sum", {}, "uplift", {0.25, 0.5}},
    };
    for (const Ratios& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments{"--calibrate", "Live"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(std::string(c.file) + ".txt");
        const RunResult run = runVeskalor(arguments);
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        const auto rows = records(std::string(c.file) + "-calibration.csv");
        for (std::size_t i = 0; i < c.chi.size(); ++i) EXPECT_NEAR(std::stod(rows.at(i).at("chi")), c.chi[i], 1e-7) << i;
    }
}

}  // namespace
