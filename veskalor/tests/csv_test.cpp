// veskalor --csv: the per-set and per-variable CSV files beside the report,
// with the exact FORM check. The generated files of the exact check's
// reference values give the exact columns against values computed outside
// the project; a GUMBEL beam gives sets whose messages hide wrong values;
// the example gives the columns themselves; and the CSV files open and fail
// as the report does.
#include <sys/file.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <map>
#include <unistd.h>

#include "veskalor/veskalor.h"
#include "tests/support/csvreader.h"
#include "tests/support/exactreferences.h"
#include "tests/support/runsupport.h"

namespace {

using Record = std::map<std::string, std::string>;

RunOptions csvOptions(int threads = 0) {
    RunOptions options;
    options.csv = true;
    options.threads = threads;
    return options;
}

RunResult runWithCsv(const std::string& caseFile, int threads = 0) {
    return runCapturingStderr([&] { return runVeskalor(caseFile, nullptr, {}, csvOptions(threads)); });
}

double number(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

// The warning line a run ends with when sets differ from the exact check.
std::string warningLine(long differing, long sets, const std::string& csvName) {
    return "veskalor: warning: " + std::to_string(differing) + " of " + std::to_string(sets) +
           " sets differ from an exact FORM solve; see " + csvName + "\n";
}

// Whether the diagnostics hold the line (which ends in its line end).
bool hasLine(const std::string& diagnostics, const std::string& line) {
    const std::size_t at = diagnostics.find(line);
    return at != std::string::npos && (at == 0 || diagnostics[at - 1] == '\n');
}

using Csv = InRunFolder;

// The exact index (ANALYSIS) or design value (DESIGN) from the program's own
// single-precision models is within 1e-4 of the reference; every set whose
// report shows no message, and where no guard of the programs departs from
// exact FORM, agrees.
TEST_F(Csv, ExactColumnsMatchTheReferenceValues) {
    for (const std::string name : {"forms", "tails"}) {
        SCOPED_TRACE(name);
        folder_.copySharedFixture("exactform/" + name + ".txt", name + ".txt");
        const RunResult result = runWithCsv(name + ".txt");
        EXPECT_EQ(result.status, 0);
        const std::vector<Record> records = csvRecords(readCsv(name + ".csv"));
        const std::vector<exactreferences::Reference> references = exactreferences::readReferences(
            std::string(SHARED_FIXTURE_DIR) + "/exactform/" + name + ".tsv");
        ASSERT_EQ(records.size(), references.size());
        long differing = 0;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const Record& r = records[k];
            const exactreferences::Reference& ref = references[k];
            SCOPED_TRACE("case " + r.at("case") + " set " + r.at("set"));
            EXPECT_EQ(r.at("case"), std::to_string(ref.caseNumber));
            EXPECT_EQ(r.at("set"), std::to_string(ref.set));
            EXPECT_EQ(r.at("mode"), ref.mode);
            ASSERT_EQ(r.at("exact_status"), "ok");
            const double exact = number(r.at(ref.mode == "ANALYSIS" ? "exact_beta" : "exact_xn1"));
            EXPECT_NEAR(exact, ref.value, 1e-4 * ref.value);
            if (r.at("message").empty() && ref.flags.empty()) {
                EXPECT_EQ(r.at("agrees"), "true");
            }
            EXPECT_EQ(r.at("converged"), r.at("message").empty() ? "true" : "false");
            if (r.at("agrees") == "false") ++differing;
        }
        if (differing > 0) {
            EXPECT_TRUE(hasLine(result.diagnostics,
                                warningLine(differing, static_cast<long>(records.size()), name + ".csv")));
        } else {
            EXPECT_EQ(result.diagnostics.find("exact FORM"), std::string::npos);
        }
    }
}

// A beam with a GUMBEL live load, whose iteration does not settle: every set
// carries a message and its reported value is off, on the unsafe side or the
// other. The exact indices were computed once with scipy (SLSQP and
// trust-constr agreeing to 3e-15) from the same single-precision u and k.
TEST_F(Csv, MessageSetsDisagreeWithTheExactIndex) {
    struct Case {
        const char* mode;
        double exactBeta;
    };
    const Case cases[] = {
        {"ANALYSIS", 4.2486697476},  // reported BETA 4.64
        {"ANALYSIS", 4.4301024141},  // 4.28
        {"ANALYSIS", 4.9844946513},  // 5.71
        {"DESIGN", 4.6821896041},    // the design value 2.241 against an exact 1.873
        {"DESIGN", 3.9930868850},    // 2.153 against 2.157: too weak for the target
    };
    folder_.copyFixture("gumbelbeam.txt");
    const RunResult result = runWithCsv("gumbelbeam.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(hasLine(result.diagnostics, warningLine(5, 5, "gumbelbeam.csv"))) << result.diagnostics;
    const std::vector<Record> records = csvRecords(readCsv("gumbelbeam.csv"));
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::size_t k = 0; k < records.size(); ++k) {
        const Record& r = records[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(r.at("mode"), cases[k].mode);
        EXPECT_EQ(r.at("converged"), "false");
        EXPECT_EQ(r.at("message"), "Solution for BETA is nonconvergent");
        EXPECT_EQ(r.at("exact_status"), "ok");
        EXPECT_EQ(r.at("agrees"), "false");
        EXPECT_NEAR(number(r.at("exact_beta")), cases[k].exactBeta, 1e-6);
        EXPECT_NEAR(number(r.at("exact_pf")), 0.5 * std::erfc(cases[k].exactBeta / std::sqrt(2.0)),
                    1e-5 * number(r.at("exact_pf")));
    }
}

// A FRECHET wind far out in its tail gives the set at Xn(1) = 1.720 two
// design points, and the solve from the means stops at the farther one
// (5.563): exact_beta is the nearest one's, which grows with the resistance
// (bench/multistart: 4.8974591 and 4.9322652 from exact shapes).
TEST_F(Csv, ExactBetaIsTheNearestDesignPoints) {
    writeBytes("wind.txt",
               "1\r\nSteel frame with a FRECHET wind\r\nANALYSIS 4 1 2 0\r\nSteel LOGNOR 1.100 0.080 0.900\r\n"
               "Dead NORMAL 1.050 0.100 1.200\r\nLive GUMBEL 1.000 0.250 1.600\r\n"
               "Wind FRECHET 0.850 0.250 1.400\r\n1.720 0.8 0.1 0.1\r\n1.742 0.8 0.1 0.1\r\n");
    EXPECT_EQ(runWithCsv("wind.txt").status, 0);
    const std::vector<Record> records = csvRecords(readCsv("wind.csv"));
    ASSERT_EQ(records.size(), 2u);
    const double nearest[] = {4.8974591, 4.9322652};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(records[k].at("exact_status"), "ok");
        EXPECT_NEAR(number(records[k].at("exact_beta")), nearest[k], 1e-4);
    }
}

// The example's columns: the header rows, the text fields as read, the
// model and report rows, PHIc only where the report writes it.
TEST_F(Csv, TheExampleColumns) {
    folder_.copySharedFixture("example.txt");
    EXPECT_EQ(runWithCsv("example.txt").status, 0);
    const CsvRows sets = readCsv("example.csv");
    const CsvRows variables = readCsv("example-variables.csv");
    const std::vector<std::string> setHeader = {
        "case", "set", "title", "mode", "type_code", "target_beta", "variables", "beta", "pf",
        "xn1", "phic", "converged", "message", "exact_beta", "exact_pf", "exact_xn1", "exact_status", "agrees"};
    const std::vector<std::string> variableHeader = {"case", "set", "i", "name", "dist", "xn", "mean_ratio",
                                                     "cov", "factor", "xstar", "alpha", "cdf", "mustar", "sigstar",
                                                     "dist_word"};
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0], setHeader);
    EXPECT_EQ(variables[0], variableHeader);
    const std::vector<Record> s = csvRecords(sets);
    const std::vector<Record> v = csvRecords(variables);
    ASSERT_EQ(v.size(), 9u);

    EXPECT_EQ(s[0].at("title"), "Beam B1 - dead and live load");
    EXPECT_EQ(s[0].at("type_code"), "1");
    EXPECT_EQ(s[0].at("target_beta"), "3.5");
    EXPECT_EQ(s[0].at("variables"), "3");
    EXPECT_EQ(s[0].at("xn1"), "1");
    EXPECT_EQ(s[0].at("phic"), "1.48");  // the report's <u> 1.480</u>
    EXPECT_NEAR(number(s[0].at("beta")), 0.5306, 5e-5);
    // pf is Phi(-beta) of the stored single, which beta's text reads back to.
    const double beta = std::strtof(s[0].at("beta").c_str(), nullptr);
    EXPECT_NEAR(number(s[0].at("pf")), 0.5 * std::erfc(beta / std::sqrt(2.0)), 1e-10);
    EXPECT_EQ(s[0].at("exact_xn1"), "");
    EXPECT_EQ(s[0].at("agrees"), "true");
    // Type code 7: Xn(1) derived from the factors, and no PHIc line.
    EXPECT_EQ(s[2].at("case"), "2");
    EXPECT_EQ(s[2].at("set"), "1");
    EXPECT_EQ(s[2].at("type_code"), "7");
    EXPECT_EQ(s[2].at("target_beta"), "3");
    EXPECT_EQ(s[2].at("xn1"), "1.644");
    EXPECT_EQ(s[2].at("phic"), "");

    // The example names its third variable "live gumbel": the name and the
    // word as read, the distribution the set was solved with.
    EXPECT_EQ(v[0].at("dist"), "LOGNORMAL");
    EXPECT_EQ(v[0].at("dist_word"), "LOGNOR");
    EXPECT_EQ(v[2].at("set"), "1");
    EXPECT_EQ(v[2].at("i"), "3");
    EXPECT_EQ(v[2].at("name"), "live");
    EXPECT_EQ(v[2].at("dist"), "GUMBEL");
    EXPECT_EQ(v[2].at("dist_word"), "gumbel");
    EXPECT_EQ(v[2].at("xn"), "0.7");
    EXPECT_EQ(v[2].at("mean_ratio"), "1");
    EXPECT_EQ(v[2].at("cov"), "0.25");
    EXPECT_EQ(v[2].at("factor"), "1.6");
    EXPECT_NEAR(number(v[2].at("xstar")), 0.749, 5e-4);  // the report's rows, to their masks
    EXPECT_NEAR(number(v[2].at("alpha")), 0.858, 5e-4);
    EXPECT_NEAR(number(v[2].at("cdf")), 0.6755, 5e-5);
    EXPECT_EQ(v[6].at("case"), "2");
    EXPECT_EQ(v[6].at("xn"), "1.644");

    // Every row ends in CR LF.
    const std::string bytes = readBytes("example.csv");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// A word that selects no distribution leaves the slot's code as an earlier
// case left it, or NORMAL where none did: dist is the distribution solved
// with, dist_word the word as read, and the warning says which was used.
TEST_F(Csv, DistIsTheDistributionSolvedWith) {
    struct Case {
        const char* caseNumber;
        const char* i;
        const char* dist;
        const char* distWord;
    };
    const Case cases[] = {
        {"1", "1", "LOGNORMAL", "LOGNORMAL"}, {"1", "2", "GUMBEL", "gumbel"}, {"1", "3", "GAMMA", "Gamma2"},
        {"2", "1", "LOGNORMAL", "LOGNROM"},   {"2", "2", "GUMBEL", "Gumbel"}, {"2", "3", "GAMMA", "GAMA"},
        {"2", "4", "NORMAL", "WIND"},
    };
    folder_.copyFixture("distwords.txt");
    const RunResult result = runWithCsv("distwords.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.diagnostics,
              "veskalor: warning: case file 'distwords.txt', case 2, line 10: distribution word 'LOGNROM' of variable 1"
              " selects no distribution; the variable is solved as LOGNORMAL, kept from an earlier case\n"
              "veskalor: warning: case file 'distwords.txt', case 2, line 12: distribution word 'GAMA' of variable 3"
              " selects no distribution; the variable is solved as GAMMA, kept from an earlier case\n"
              "veskalor: warning: case file 'distwords.txt', case 2, line 13: distribution word 'WIND' of variable 4"
              " selects no distribution; the variable is solved as NORMAL\n");
    const std::vector<Record> v = csvRecords(readCsv("distwords-variables.csv"));
    ASSERT_EQ(v.size(), std::size(cases));
    for (std::size_t k = 0; k < v.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(v[k].at("case"), cases[k].caseNumber);
        EXPECT_EQ(v[k].at("i"), cases[k].i);
        EXPECT_EQ(v[k].at("dist"), cases[k].dist);
        EXPECT_EQ(v[k].at("dist_word"), cases[k].distWord);
    }
}

// The report runs a set's messages together on one line; the message column
// keeps them apart.
TEST_F(Csv, ASetsMessagesAreKeptApart) {
    const std::string points = "checking points, x*s, failed to converge after 25 iterations";
    const std::string beta = "Solution for BETA is nonconvergent";
    const std::string search = "Solution for Xn(1) is nonconvergent";
    const std::string cases[] = {
        points, beta + "; " + search, points + "; " + beta + "; " + search, "", beta, points + "; " + beta, "",
    };
    folder_.copyFixture("messages.txt");
    EXPECT_EQ(runWithCsv("messages.txt").status, 0);
    const std::vector<Record> records = csvRecords(readCsv("messages.csv"));
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(records[k].at("message"), cases[k]);
    }
    EXPECT_NE(readBytes("messages.HTM").find("\r\n" + points + beta + search + "\r\n"), std::string::npos);
}

// A DESIGN beam whose iteration ran away to a design value of 2.8e-6 in its
// first set: the exact design values of both sets are found and ok. Loads
// of nominal value 0 are always 0: with another load left the set is solved
// without them, with none left and a lognormal resistance it cannot fail.
TEST_F(Csv, ExactStatusesOfDesignRootsAndZeroLoads) {
    writeBytes("crowd.txt",
               "2\r\nBeam with a crowd load\r\nDESIGN 2 1 2 4.3\r\n"
               "Resistance GAMMA 1.008 0.148 0.932\r\nLive FRECHET 1.028 0.060 1.444\r\n"
               "1.480 0.394\r\n3.294 1.205\r\n"
               "Zero loads\r\nANALYSIS 3 1 2 3\r\nR LOGNOR 1.1 0.1 0.9\r\nD NORMAL 1.05 0.1 1.2\r\n"
               "L GUMBEL 1.0 0.25 1.6\r\n1 0.3 0\r\n1 0 0\r\n");
    EXPECT_EQ(runWithCsv("crowd.txt").status, 0);
    const std::vector<Record> records = csvRecords(readCsv("crowd.csv"));
    ASSERT_EQ(records.size(), 4u);
    const double designs[] = {0.874204, 2.673643};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(records[k].at("exact_status"), "ok");
        EXPECT_NEAR(number(records[k].at("exact_xn1")), designs[k], 1e-4 * designs[k]);
    }
    EXPECT_EQ(records[0].at("agrees"), "false");
    EXPECT_EQ(records[1].at("agrees"), "true");
    EXPECT_EQ(records[2].at("exact_status"), "ok");
    EXPECT_EQ(records[3].at("exact_status"), "no-failure");
    EXPECT_EQ(records[3].at("agrees"), "");
}

TEST_F(Csv, NoFilesWithoutTheOption) {
    folder_.copySharedFixture("example.txt");
    EXPECT_EQ(runCapturingStderr([] { return runVeskalor("example.txt"); }).status, 0);
    EXPECT_EQ(folder_.names(), (std::set<std::string>{"example.txt", "example.HTM"}));
}

TEST_F(Csv, SameBytesOnAnyNumberOfThreads) {
    folder_.copySharedFixture("exactform/forms.txt", "forms.txt");
    runWithCsv("forms.txt", 1);
    const std::string sets = readBytes("forms.csv"), variables = readBytes("forms-variables.csv");
    runWithCsv("forms.txt", 5);
    EXPECT_EQ(readBytes("forms.csv"), sets);
    EXPECT_EQ(readBytes("forms-variables.csv"), variables);
}

// Every output is opened and held before any is emptied: a run that cannot
// open one of them leaves the others as they were, an earlier report
// included, and creates none.
TEST_F(Csv, AnOutputThatCannotBeOpenedTouchesNone) {
    struct Case {
        const char* blocked;
        const char* message;
    };
    const Case cases[] = {
        {"case.csv", "veskalor: cannot open CSV file 'case.csv': Is a directory\n"},
        {"case-variables.csv", "veskalor: cannot open CSV file 'case-variables.csv': Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        writeBytes("case.txt", sharedFixtureBytes("example.txt"));
        writeBytes("case.HTM", "an earlier report");
        std::filesystem::create_directory(c.blocked);
        const RunResult result = runWithCsv("case.txt");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.diagnostics, c.message);
        EXPECT_EQ(readBytes("case.HTM"), "an earlier report");
        EXPECT_EQ(folder_.names(), (std::set<std::string>{"case.txt", "case.HTM", c.blocked}));
        std::filesystem::remove(c.blocked);
    }
}

TEST_F(Csv, ACsvFileInUseElsewhereTouchesNone) {
    writeBytes("case.txt", sharedFixtureBytes("example.txt"));
    writeBytes("case.csv", "an earlier table");
    const int holder = ::open("case.csv", O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const RunResult result = runWithCsv("case.txt");
    ::close(holder);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.diagnostics, "veskalor: cannot open CSV file 'case.csv': file is in use by another process\n");
    EXPECT_EQ(readBytes("case.csv"), "an earlier table");
    EXPECT_EQ(folder_.names(), (std::set<std::string>{"case.txt", "case.csv"}));
}

}  // namespace
