// veskalor --exact: NAME-exact.HTM, the report with the values of the exact
// FORM solve. The generated files of the exact check's reference values give
// the bold values and the design points against values computed outside the
// project; a GUMBEL beam gives sets whose iteration is far off; a small
// fixture gives every way an exact solve can fail; the example gives the
// layout against the plain report; and the exact report opens, fails and
// warns with the run's other outputs.
#include <cmath>
#include <filesystem>
#include <map>

#include "veskalor/veskalor.h"
#include "tests/support/csvreader.h"
#include "tests/support/exactreferences.h"
#include "tests/support/reportsets.h"
#include "tests/support/runsupport.h"
#include "textlayer/extended.h"
#include "textlayer/maskformatter.h"

namespace {

using Record = std::map<std::string, std::string>;
using reportsets::rowValues;
using reportsets::SetBlock;

RunOptions exactOptions(bool csv = false, int threads = 0) {
    RunOptions options;
    options.exact = true;
    options.csv = csv;
    options.threads = threads;
    return options;
}

RunResult run(const std::string& caseFile, const RunOptions& options) {
    return runCapturingStderr([&] { return runVeskalor(caseFile, nullptr, {}, options); });
}

std::vector<SetBlock> setsOf(const std::string& report) { return reportsets::setBlocks(linesOf(readBytes(report))); }

double number(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

// The first five characters of the mask's rendering of a value stored as a
// single, as the report writes its bold value.
std::string boldOf(const char* mask, double value) {
    return maskNumber(mask, toSingle(value)).substr(0, 5);
}

std::string boldFromCheck(const Record& r) {
    return r.at("mode") == "ANALYSIS" ? boldOf("##.##", number(r.at("exact_beta")))
                                      : boldOf("##.###", number(r.at("exact_xn1")));
}

const char* const kXStar = "Checking points X*(i)";
const char* const kAlpha = "             ALPHA(i)";
const char* const kDesignValue = "                  **** Xn(1) =<b>";

using ExactReport = InRunFolder;

// Every bold value is the exact solve's through the report's mask: the
// index (ANALYSIS) or the design value (DESIGN) of the check, which the CSV
// file gives in full, and within one unit of the last printed digit of the
// reference value. X*(i) and ALPHA(i) = u*(i) / BETA are the reference
// design point's within one unit of their last printed digit, and so are
// the cdf and the equivalent normal's mean there. One set is looser: in set
// 2 of case 10 of tails.txt (BETA 6.91, a FRECHET load six standard
// deviations out) the surface is so flat along G = 0 that the programs'
// single-precision models, which differ from the tables' exact constants in
// about the fifth digit, move the design point along it by 4e-4 of X*(i);
// its index still agrees to 2e-6.
TEST_F(ExactReport, ValuesAreTheReferenceSolves) {
    for (const std::string name : {"forms", "tails"}) {
        SCOPED_TRACE(name);
        folder_.copySharedFixture("exactform/" + name + ".txt", name + ".txt");
        EXPECT_EQ(run(name + ".txt", exactOptions(true)).status, 0);
        const std::vector<Record> records = csvRecords(readCsv(name + ".csv"));
        const std::vector<exactreferences::Reference> references = exactreferences::readReferences(
            std::string(SHARED_FIXTURE_DIR) + "/exactform/" + name + ".tsv");
        const std::vector<SetBlock> sets = setsOf(name + "-exact.HTM");
        ASSERT_EQ(sets.size(), references.size());
        ASSERT_EQ(records.size(), references.size());
        for (std::size_t k = 0; k < sets.size(); ++k) {
            const exactreferences::Reference& ref = references[k];
            SCOPED_TRACE("case " + std::to_string(ref.caseNumber) + " set " + std::to_string(ref.set));
            EXPECT_EQ(sets[k].exactLine, "");
            EXPECT_EQ(sets[k].message, "");
            EXPECT_EQ(sets[k].bold, boldFromCheck(records[k]));
            if (ref.mode == "ANALYSIS")
                EXPECT_NEAR(number(sets[k].boldField), ref.value, 0.01 + 1e-9);
            else
                EXPECT_NEAR(rowValues(sets[k], kDesignValue).at(0), ref.value, 0.001 + 1e-9);
            const std::vector<double> x = rowValues(sets[k], kXStar), alpha = rowValues(sets[k], kAlpha);
            ASSERT_EQ(x.size(), ref.x.size());
            ASSERT_EQ(alpha.size(), ref.u.size());
            const bool flatSurface = name == "tails" && ref.caseNumber == 10 && ref.set == 2;
            for (std::size_t i = 0; i < x.size(); ++i) {
                SCOPED_TRACE("variable " + std::to_string(i + 1));
                EXPECT_NEAR(x[i], ref.x[i], flatSurface ? 5e-4 * ref.x[i] : 0.001 + 1e-9);
                EXPECT_NEAR(alpha[i], ref.u[i] / ref.beta, 0.001 + 1e-9);
                // The model's cdf at X*(i) is Phi(u*(i)), and the equivalent
                // normal there has mu* = X* - sig* u*.
                const double cdf = rowValues(sets[k], "[          cdf(X*(i)) ").at(i);
                EXPECT_NEAR(cdf, 0.5 * std::erfc(-ref.u[i] / std::sqrt(2.0)), flatSurface ? 1e-3 : 1e-4 + 1e-9);
                const double sigStar = rowValues(sets[k], "[Normalized s.d. sig* ").at(i);
                const double muStar = rowValues(sets[k], "[Normalized means mu* ").at(i);
                EXPECT_NEAR(muStar, ref.x[i] - sigStar * ref.u[i], flatSurface ? 5e-4 * ref.x[i] : 1e-3);
            }
        }
    }
}

// A GUMBEL beam whose iteration does not settle: every plain block carries
// a message and a value that is off. The exact report shows no message and
// the exact values: the indices computed once with scipy from the same
// single-precision models (4.2487, 4.4301, 4.9845), the design values of the
// check, and at the design value the index of the target.
TEST_F(ExactReport, TheGumbelBeamShowsTheExactValues) {
    folder_.copyFixture("gumbelbeam.txt");
    EXPECT_EQ(run("gumbelbeam.txt", exactOptions(true)).status, 0);
    const std::vector<SetBlock> plain = setsOf("gumbelbeam.HTM"), exact = setsOf("gumbelbeam-exact.HTM");
    const std::vector<Record> records = csvRecords(readCsv("gumbelbeam.csv"));
    const char* const bolds[] = {" 4.25", " 4.43", " 4.98", " 1.87", " 2.15"};
    ASSERT_EQ(exact.size(), std::size(bolds));
    ASSERT_EQ(plain.size(), exact.size());
    for (std::size_t k = 0; k < exact.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NE(plain[k].message, "");
        EXPECT_NE(plain[k].boldField, exact[k].boldField);
        EXPECT_EQ(exact[k].message, "");
        EXPECT_EQ(exact[k].bold, bolds[k]);
        EXPECT_EQ(exact[k].bold, boldFromCheck(records[k]));
        if (records[k].at("mode") == "DESIGN") {
            // Every row at the design value: the Nominal values row, the
            // ratio line's Xn(1) and BETA, and PHIc from it.
            const double xn1 = number(records[k].at("exact_xn1"));
            EXPECT_NEAR(rowValues(exact[k], " Nominal values Xn(i)").at(0), xn1, 5e-4);
            const std::vector<double> ratio = rowValues(exact[k], "[X*(1)/Xn(1) =");
            ASSERT_GE(ratio.size(), 1u);
            const std::string& last = exact[k].lines[exact[k].lines.size() - 3];
            EXPECT_NE(last.find(maskNumber(",###.####", toSingle(xn1))), std::string::npos)
                << last;
            EXPECT_NE(last.find("BETA = 4.0000 ]"), std::string::npos) << last;
        }
    }
}

// A set whose exact solve fails keeps the plain report's block, message and
// values, after one line that says why.
TEST_F(ExactReport, AFailedSolveKeepsThePlainBlock) {
    const char* const lines[] = {
        "Exact FORM: the set has no variables; the values below are the iteration's",
        "Exact FORM: the limit state cannot be reached; the values below are the iteration's",
        "Exact FORM: no Xn(1) reaches the target BETA; the values below are the iteration's",
        "Exact FORM: a parameter is not finite or not positive; the values below are the iteration's",
    };
    folder_.copyFixture("exactfailures.txt");
    EXPECT_EQ(run("exactfailures.txt", exactOptions()).status, 0);
    const std::vector<SetBlock> plain = setsOf("exactfailures.HTM"), exact = setsOf("exactfailures-exact.HTM");
    ASSERT_EQ(exact.size(), std::size(lines));
    ASSERT_EQ(plain.size(), exact.size());
    for (std::size_t k = 0; k < exact.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        std::vector<std::string> expected{lines[k]};
        expected.insert(expected.end(), plain[k].lines.begin(), plain[k].lines.end());
        EXPECT_EQ(exact[k].lines, expected);
    }
}

// The example: the plain report is the reference report still, the exact
// report has its layout line for line, and its header names it and says
// where its values come from.
TEST_F(ExactReport, TheExampleKeepsThePlainReportAndItsLayout) {
    folder_.copySharedFixture("example.txt");
    EXPECT_EQ(run("example.txt", exactOptions()).status, 0);
    const std::vector<std::string> plain = linesOf(readBytes("example.HTM"));
    const std::vector<std::string> exact = linesOf(readBytes("example-exact.HTM"));
    std::vector<std::string> reference = linesOf(sharedFixtureBytes("example.HTM"));
    ASSERT_EQ(plain.size(), reference.size());
    reference[2] = plain[2];  // the run's date and time
    EXPECT_EQ(plain, reference);
    ASSERT_GT(exact.size(), 4u);
    EXPECT_EQ(exact[2].rfind("example.txt ==> veskalor => example-exact.HTM   ", 0), 0u) << exact[2];
    EXPECT_EQ(exact[2].substr(exact[2].size() - 19), plain[2].substr(plain[2].size() - 19));
    EXPECT_EQ(exact[3], "Values from an exact FORM solve; example.HTM has the iteration's");
    EXPECT_EQ(reportsets::layoutDifference(plain, exact), "");
}

TEST_F(ExactReport, SameBytesOnAnyNumberOfThreads) {
    folder_.copySharedFixture("exactform/forms.txt", "forms.txt");
    run("forms.txt", exactOptions(false, 1));
    const std::vector<std::string> one = linesOf(readBytes("forms-exact.HTM"));
    run("forms.txt", exactOptions(false, 5));
    std::vector<std::string> five = linesOf(readBytes("forms-exact.HTM"));
    ASSERT_EQ(five.size(), one.size());
    five[2] = one[2];
    EXPECT_EQ(five, one);
}

// The sets that differ from the check are counted once, whichever outputs
// show the check, and the warning names the files that show it.
TEST_F(ExactReport, TheClosingWarningNamesWhatTheRunWrote) {
    struct Case {
        RunOptions options;
        const char* see;
    };
    RunOptions withSummary = exactOptions(true);
    withSummary.summary = true;
    const Case cases[] = {
        {exactOptions(), "gumbelbeam-exact.HTM"},
        {exactOptions(true), "gumbelbeam-exact.HTM and gumbelbeam.csv"},
        {withSummary, "gumbelbeam-exact.HTM and gumbelbeam.csv"},
    };
    folder_.copyFixture("gumbelbeam.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.see);
        const RunResult result = run("gumbelbeam.txt", c.options);
        EXPECT_EQ(result.status, 0);
        const std::string warning =
            std::string("veskalor: warning: 5 of 5 sets differ from an exact FORM solve; see ") + c.see + "\n";
        const std::size_t at = result.diagnostics.find(warning);
        ASSERT_NE(at, std::string::npos) << result.diagnostics;
        EXPECT_EQ(result.diagnostics.find("differ from an exact FORM solve", at + warning.size()), std::string::npos);
    }
}

// The exact report is opened and held with the run's other outputs: where it
// cannot be opened, the run touches none of them.
TEST_F(ExactReport, AnExactReportThatCannotBeOpenedTouchesNothing) {
    writeBytes("case.txt", sharedFixtureBytes("example.txt"));
    writeBytes("case.HTM", "an earlier report");
    std::filesystem::create_directory("case-exact.HTM");
    const RunResult result = run("case.txt", exactOptions(true));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.diagnostics, "veskalor: cannot open exact report 'case-exact.HTM': Is a directory\n");
    EXPECT_EQ(readBytes("case.HTM"), "an earlier report");
    EXPECT_EQ(folder_.names(), (std::set<std::string>{"case.txt", "case.HTM", "case-exact.HTM"}));
}

// A refused write is told for the exact report as for the plain one, and
// what it holds is a byte prefix of its whole form.
TEST_F(ExactReport, ARefusedWriteIsToldAndLeavesAPrefix) {
    folder_.copyFixture("gumbelbeam.txt");
    ASSERT_EQ(run("gumbelbeam.txt", exactOptions()).status, 0);
    const std::string whole = readBytes("gumbelbeam-exact.HTM");
    RunResult result{};
    withFileSizeLimit(1500, [&] { result = run("gumbelbeam.txt", exactOptions()); });
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.diagnostics.find("veskalor: cannot write exact report 'gumbelbeam-exact.HTM': File too large\n"),
              std::string::npos)
        << result.diagnostics;
    const std::string cut = readBytes("gumbelbeam-exact.HTM");
    ASSERT_LE(cut.size(), 1500u);
    ASSERT_GT(cut.size(), 200u);
    // The run's time aside (line 3 has the same length in both runs).
    const std::size_t line4 = whole.find("\r\n", whole.find("\r\n", whole.find("\r\n") + 2) + 2);
    EXPECT_EQ(cut.substr(line4), whole.substr(line4, cut.size() - line4));
}

}  // namespace
