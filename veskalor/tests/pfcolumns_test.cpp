// veskalor --csv --pf: SORM and the integrated failure probability of every
// set in NAME.csv, against probabilities computed outside the project for
// the generated files of the exact check, from the program's own
// single-precision models.
#include <gtest/gtest.h>

#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "tests/support/csvreader.h"
#include "tests/support/exactreferences.h"
#include "tests/support/runsupport.h"
#include "veskalor/veskalor.h"

namespace {

using Record = std::map<std::string, std::string>;

RunOptions pfOptions(int threads = 0) {
    RunOptions options;
    options.csv = true;
    options.pf = true;
    options.threads = threads;
    return options;
}

RunResult runWithPf(const std::string& caseFile, int threads = 0) {
    return runCapturingStderr([&] { return runVeskalor(caseFile, nullptr, {}, pfOptions(threads)); });
}

double number(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

double relative(double value, double reference) { return std::fabs(value - reference) / std::fabs(reference); }

// case, set -> the reference row's fields.
std::map<std::pair<int, int>, std::vector<std::string>> referenceRows(const std::string& path) {
    std::map<std::pair<int, int>, std::vector<std::string>> rows;
    const std::vector<std::string> lines = exactreferences::linesOf(path);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f;
        std::istringstream in(lines[i]);
        for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
        rows[{std::stoi(f.at(0)), std::stoi(f.at(1))}] = f;
    }
    return rows;
}

using PfColumns = InRunFolder;

// The program's single-precision shapes of WEIBUL and FRECHE move BETA by
// up to 6e-5, so a probability by up to about 3e-4: SORM within 1e-3 of the
// reference; the integral within 1e-3 where the reference's own error is
// below 1e-6 and ours says it is small; the index is -Phi^-1 of the
// integral; DESIGN rows give an Xn(1) on the integrated index near FORM's.
TEST_F(PfColumns, MatchTheReferenceProbabilities) {
    for (const std::string name : {"forms", "tails"}) {
        SCOPED_TRACE(name);
        folder_.copySharedFixture("exactform/" + name + ".txt", name + ".txt");
        EXPECT_EQ(runWithPf(name + ".txt").status, 0);
        const auto references = referenceRows(std::string(SHARED_FIXTURE_DIR) + "/exactform/pf-" + name + ".tsv");
        std::size_t compared = 0;
        for (const Record& r : csvRecords(readCsv(name + ".csv"))) {
            SCOPED_TRACE("case " + r.at("case") + " set " + r.at("set"));
            if (r.at("exact_status") != "ok") continue;
            EXPECT_EQ(r.at("integral_method"), "quadrature");
            const double pf = number(r.at("pf_integral"));
            EXPECT_NEAR(number(r.at("beta_integral")), std::sqrt(2.0) * boost::math::erfc_inv(2 * pf), 1e-9);
            if (r.at("mode") == "DESIGN") {
                EXPECT_EQ(r.at("xn1_integral_status"), "ok");
                EXPECT_NEAR(number(r.at("xn1_integral")), number(r.at("exact_xn1")), 0.2 * number(r.at("exact_xn1")));
                continue;
            }
            EXPECT_TRUE(r.at("xn1_integral").empty());
            const auto ref = references.find({std::stoi(r.at("case")), std::stoi(r.at("set"))});
            if (ref == references.end()) continue;
            EXPECT_EQ(r.at("sorm_status"), "ok");
            EXPECT_LE(relative(number(r.at("pf_breitung")), std::stod(ref->second.at(5))), 1e-3);
            EXPECT_LE(relative(number(r.at("pf_tvedt")), std::stod(ref->second.at(7))), 1e-3);
            if (std::stod(ref->second.at(9)) < 1e-6 && number(r.at("pf_integral_error")) < 1e-4) {
                EXPECT_LE(relative(pf, std::stod(ref->second.at(8))), 1e-3);
            }
            ++compared;
        }
        EXPECT_GT(compared, 20u);
    }
}

// xn1_integral_status says how the search on the integrated index ended in
// every DESIGN row, and xn1_integral has a value exactly where it is ok;
// where the exact check finds no root the search has none to start from
// and ends as it did. ANALYSIS rows leave both empty.
TEST_F(PfColumns, EveryDesignSearchHasItsStatus) {
    struct Row {
        const char* file;
        const char* caseNumber;
        const char* status;  // of each of the case's sets; "" for ANALYSIS
    };
    const Row rows[] = {{"exactfailures", "1", ""}, {"exactfailures", "2", ""}, {"exactfailures", "3", "no-root"},
                        {"exactfailures", "4", ""}, {"designsets", "1", "ok"},  {"designsets", "2", ""}};
    for (const char* file : {"exactfailures", "designsets"}) {
        folder_.copyFixture(std::string(file) + ".txt");
        EXPECT_EQ(runWithPf(std::string(file) + ".txt").status, 0);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " case " + row.caseNumber);
        std::size_t sets = 0;
        for (const Record& r : csvRecords(readCsv(std::string(row.file) + ".csv"))) {
            if (r.at("case") != row.caseNumber) continue;
            ++sets;
            EXPECT_EQ(r.at("xn1_integral_status"), row.status);
            EXPECT_EQ(r.at("xn1_integral").empty(), std::string(row.status) != "ok");
        }
        EXPECT_GT(sets, 0u);
    }
}

TEST_F(PfColumns, SameBytesOnOneAndEightThreads) {
    folder_.copySharedFixture("exactform/tails.txt", "tails.txt");
    runWithPf("tails.txt", 1);
    const std::string sets = readBytes("tails.csv");
    runWithPf("tails.txt", 8);
    EXPECT_EQ(readBytes("tails.csv"), sets);
}

// The closing warning counts the sets whose integrated index lies more than
// 0.05 below FORM's, as the CSV file shows them, and names the files that
// show both; the summary page counts those apart either way and charts one
// index against the other in every case.
TEST_F(PfColumns, TheWarningAndTheSummaryCountTheSetsApart) {
    folder_.copySharedFixture("exactform/tails.txt", "tails.txt");
    RunOptions options = pfOptions();
    options.summary = true;
    const RunResult result = runCapturingStderr([&] { return runVeskalor("tails.txt", nullptr, {}, options); });
    EXPECT_EQ(result.status, 0);
    long below = 0, apart = 0, sets = 0;
    for (const Record& r : csvRecords(readCsv("tails.csv"))) {
        if (r.at("beta_integral").empty() || r.at("exact_status") != "ok") continue;
        const double gap = number(r.at("beta_integral")) - number(r.at("exact_beta"));
        ++sets;
        below += gap < -0.05;
        apart += std::fabs(gap) > 0.05;
    }
    ASSERT_GT(below, 0);
    EXPECT_NE(result.diagnostics.find("veskalor: warning: " + std::to_string(below) + " of " + std::to_string(sets) +
                                      " sets fail more often than FORM says; see tails-summary.html and tails.csv\n"),
              std::string::npos)
        << result.diagnostics;
    const std::string page = readBytes("tails-summary.html");
    EXPECT_NE(page.find("Integrated index differs from FORM's by more than 0.05</th><td>" + std::to_string(apart) +
                        " of " + std::to_string(sets)),
              std::string::npos);
    std::size_t charts = 0;
    for (std::size_t at = page.find("class=\"panel beta-integral\""); at != std::string::npos;
         at = page.find("class=\"panel beta-integral\"", at + 1))
        ++charts;
    EXPECT_EQ(charts, 10u);  // one per case
}

TEST_F(PfColumns, WithoutTheOptionNothingIsAdded) {
    folder_.copySharedFixture("exactform/tails.txt", "tails.txt");
    RunOptions options;
    options.summary = true;
    const RunResult result = runCapturingStderr([&] { return runVeskalor("tails.txt", nullptr, {}, options); });
    EXPECT_EQ(result.diagnostics.find("FORM says"), std::string::npos);
    EXPECT_EQ(readBytes("tails-summary.html").find("beta-integral"), std::string::npos);
}

TEST_F(PfColumns, WithoutTheOptionTheColumnsAreAbsent) {
    folder_.copySharedFixture("example.txt");
    RunOptions options;
    options.csv = true;
    runCapturingStderr([&] { return runVeskalor("example.txt", nullptr, {}, options); });
    EXPECT_EQ(readCsv("example.csv").front().size(), 18u);
}

}  // namespace
