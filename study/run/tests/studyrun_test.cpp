// Whole veskalor runs on study files: the example study, its situations
// file read back by veskalor --csv --exact, the options a study takes and
// those it refuses, and refusals that leave every file as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/csvreader.h"
#include "tests/support/runsupport.h"
#include "tests/support/tempfiles.h"
#include "tests/support/veskalorline.h"
#include "veskalor/veskalor.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(FIXTURE_DIR) / ".." / ".." / ".." / ".." / "examples";
// The study library's own fixtures.
const fs::path kStudyFixtures = fs::path(FIXTURE_DIR) / ".." / ".." / ".." / "tests" / "fixtures";

// The small study with texts replaced (each the first occurrence of its from).
struct Edit {
    std::string from, to;
};
std::string smallWith(const std::vector<Edit>& edits) {
    std::string bytes = fixtureFileBytes(kStudyFixtures / "small.toml");
    for (const Edit& edit : edits) {
        const std::size_t at = bytes.find(edit.from);
        EXPECT_NE(at, std::string::npos) << edit.from;
        if (at != std::string::npos) bytes.replace(at, edit.from.size(), edit.to);
    }
    return bytes;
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

// A column per situation and Turkstra mode, in chi order: of the study's
// calibration file, and of the CSV file veskalor --csv makes of its
// situations file (a case per situation, mode and design combination, its
// sets in chi order).
using ByMode = std::map<std::string, std::vector<std::string>>;
ByMode calibrationColumn(const std::string& file, const std::string& column) {
    ByMode values;
    for (const auto& row : csvRecords(readCsv(file)))
        values[row.at("situation") + "/" + row.at("mode")].push_back(row.at(column));
    return values;
}
ByMode situationsColumn(const std::string& file, const std::string& column) {
    ByMode values;
    for (const auto& row : csvRecords(readCsv(file))) values[caseKey(row.at("title"))].push_back(row.at(column));
    return values;
}

// The place value of a printed number's last digit ("3.711326132" 1e-9,
// "1.030881314e-05" 1e-14).
double lastDigitUnit(const std::string& printed) {
    const std::size_t e = printed.find_first_of("eE");
    const std::string mantissa = printed.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(printed.substr(e + 1));
    return std::pow(10.0, exponent - decimals);
}

TEST_F(StudyRun, ExampleStudyAndItsSituationsFileAgree) {
    copyExample();
    std::string output;
    const RunResult run = runVeskalorLine({"en1990-study.toml"}, &output);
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

    // The page charts each situation against chi, the share of its variable actions.
    const std::string page = readBytes("en1990-study-calibration.html");
    EXPECT_NE(page.find("chi is the share of the variable actions in each design point"), std::string::npos);

    // Every row's beta_rounded is the exact_beta that veskalor --csv --exact
    // reports for its set, digit for digit: rows of one situation and mode
    // in chi order in both files.
    const RunResult check = runVeskalorLine({"--csv", "--exact", "en1990-study-situations.txt"});
    EXPECT_EQ(check.status, 0) << check.diagnostics;
    std::size_t sets = 0;
    for (const auto& row : csvRecords(readCsv("en1990-study-situations.csv"))) {
        EXPECT_EQ(row.at("exact_status"), "ok");
        ++sets;
    }
    EXPECT_EQ(sets, 9u + 2u * 9u + 2u * 9u + 3u * 9u);  // a set per situation, chi and Turkstra mode
    EXPECT_EQ(situationsColumn("en1990-study-situations.csv", "exact_beta"),
              calibrationColumn("en1990-study-calibration.csv", "beta_rounded"));
}

// With index = "integral", each beta_rounded is the beta_integral that
// veskalor --csv --pf reports for its set, digit for digit. With "sorm" it is
// -Phi^-1 of the set's pf_tvedt, which that file prints as a probability
// only: its ten digits hold the index to about 1e-10, so the last digit of
// an index may differ. There each Phi(-beta_rounded) and pf_tvedt agree
// within the rounding of both printed values (half a unit of beta_rounded's
// last digit times phi(beta), plus half a unit of pf_tvedt's).
TEST_F(StudyRun, RoundedBetaOfAnotherIndexIsTheSituationsFilesIndex) {
    struct Case {
        const char* index;
        const char* column;  // of the situations file's CSV
        const char* chiStep;  // coarser for the costly integral
    };
    const Case cases[] = {{"sorm", "pf_tvedt", "0.1"}, {"integral", "beta_integral", "0.4"}};
    for (const Case& c : cases) {
        std::string study = fixtureFileBytes(kExamples / "en1990-study.toml");
        study.replace(study.find("index = \"form\""), 14, std::string("index = \"") + c.index + "\"");
        const std::string step = std::string("step = ") + c.chiStep + " }";
        for (std::size_t at = 0; (at = study.find("step = 0.1 }", at)) != std::string::npos; at += step.size())
            study.replace(at, 12, step);
        writeBytes(folder_.path("s.toml"), study);
        const RunResult run = runVeskalorLine({"s.toml"});
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        const RunResult check = runVeskalorLine({"--csv", "--pf", "s-situations.txt"});
        ASSERT_EQ(check.status, 0) << check.diagnostics;
        const ByMode expected = calibrationColumn("s-calibration.csv", "beta_rounded");
        const ByMode reported = situationsColumn("s-situations.csv", c.column);
        ASSERT_FALSE(expected.empty()) << c.index;
        if (std::string(c.index) == "integral") {
            EXPECT_EQ(reported, expected);
            continue;
        }
        ASSERT_EQ(reported.size(), expected.size());
        for (const auto& [mode, betas] : expected) {
            const std::vector<std::string>& pfs = reported.at(mode);
            ASSERT_EQ(pfs.size(), betas.size()) << mode;
            for (std::size_t j = 0; j < betas.size(); ++j) {
                const double beta = std::stod(betas[j]), pf = std::stod(pfs[j]);
                const double density = std::exp(-beta * beta / 2) / std::sqrt(2 * M_PI);
                const double rounding = density * lastDigitUnit(betas[j]) / 2 + lastDigitUnit(pfs[j]) / 2;
                EXPECT_NEAR(std::erfc(beta / std::sqrt(2.0)) / 2, pf, rounding * (1 + 1e-6))
                    << mode << " set " << j + 1 << ": beta_rounded " << betas[j] << ", pf_tvedt " << pfs[j];
            }
        }
    }
}

TEST_F(StudyRun, StudyFlagTakesAnyNameAndTheOptions) {
    copyExample("study.txt");
    std::string output;
    const RunResult run = runVeskalorLine(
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

// A run of the small study with a line added to its [study] table: its
// standard output and calibration file.
struct StudyRunWith {
    std::string studyLine;
    std::vector<std::string> options;
};

// --index and --objective, when given, take the place of the file's index
// and objective (form and sym too, though they are the defaults); without
// them the file's hold. Each pair of runs gives the same bytes, or (where
// the index or objective differs) other bytes.
TEST_F(StudyRun, CommandLineIndexAndObjectiveTakeTheFilesPlace) {
    struct Case {
        const char* what;
        StudyRunWith run, sameAs;
        bool same;
    };
    const Case cases[] = {
        {"--index form over the file's sorm", {"index = \"sorm\"", {"--index", "form"}}, {"index = \"form\"", {}}, true},
        {"the file's sorm without --index", {"index = \"sorm\"", {}}, {"", {"--index", "sorm"}}, true},
        {"sorm is not form", {"index = \"sorm\"", {}}, {"index = \"form\"", {}}, false},
        {"--index integral over the file's sorm", {"index = \"sorm\"", {"--index", "integral"}},
         {"index = \"integral\"", {}}, true},
        {"--objective sym over the file's asym", {"objective = \"asym\"", {"--objective", "sym"}},
         {"objective = \"sym\"", {}}, true},
        {"the file's asym without --objective", {"objective = \"asym\"", {}}, {"", {"--objective", "asym"}}, true},
        {"asym is not sym", {"objective = \"asym\"", {}}, {"", {}}, false},
    };
    const auto outputsOf = [this](const StudyRunWith& with) {
        writeBytes(folder_.path("s.toml"),
                   smallWith({{"title = \"Small study\"", "title = \"Small study\"\n" + with.studyLine}}));
        std::vector<std::string> arguments = with.options;
        arguments.push_back("s.toml");
        std::string output;
        const RunResult run = runVeskalorLine(arguments, &output);
        EXPECT_EQ(run.status, 0) << run.diagnostics;
        return output + readBytes("s-calibration.csv");
    };
    for (const Case& c : cases) {
        const std::string outputs = outputsOf(c.run);
        if (c.same)
            EXPECT_EQ(outputs, outputsOf(c.sameAs)) << c.what;
        else
            EXPECT_NE(outputs, outputsOf(c.sameAs)) << c.what;
    }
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
        {"--calibrate", "gamma_X", "en1990-study.toml"},
        {"refused.toml"},
        {"en1990-study.toml", "refused.toml"},
    };
    for (const auto& arguments : runs) {
        const RunResult run = runVeskalorLine(arguments);
        EXPECT_EQ(run.status, 2) << arguments.front() << ": " << run.diagnostics;
        EXPECT_EQ(folder_.names(), (std::set<std::string>{"en1990-study.toml", "refused.toml"})) << arguments.front();
    }
    const RunResult refused = runVeskalorLine({"refused.toml"});
    EXPECT_EQ(refused.diagnostics,
              "veskalor: 'refused.toml' line 22: situations[1].chi: 1.500000 is outside 0..1\n");
}

struct Refusal {
    const char* what;
    std::vector<Edit> edits;
    std::string message;  // a part of the refusal
};

// Each mistake of a study file: a usage error that names its line and key,
// and no output opened.
TEST_F(StudyRun, Refusals) {
    const Refusal refusals[] = {
        {"unknown key", {{"title = \"Small study\"", "title = \"Small study\"\ncolour = \"red\""}},
         "'s.toml' line 3: study.colour: unknown key"},
        {"unknown factor in a term", {{"\"gamma_G * Dead\"", "\"gamma_X * Dead\""}},
         "line 48: equations[1].terms: 'gamma_X * Dead': no factor or action 'gamma_X'"},
        {"unknown action in a term", {{"\"gamma_G * Dead\"", "\"gamma_G * Deadd\""}},
         "line 48: equations[1].terms: 'gamma_G * Deadd': no factor or action 'Deadd'"},
        {"no action in a term", {{"\"gamma_G * Dead\"", "\"gamma_G\""}}, "'gamma_G': no action"},
        {"two actions in a term", {{"\"gamma_G * Dead\"", "\"gamma_G * Dead * lead\""}}, "two actions in one term"},
        {"other arithmetic in a term", {{"\"gamma_G * Dead\"", "\"1.35 + gamma_G * Dead\""}}, "is not one name"},
        {"variable action without its accompanying model",
         {{"accompanying = { dist = \"GAMMA\", bias = 0.3, cov = 0.6 }\n", ""}},
         "line 34: actions.Live.accompanying: missing"},
        {"chi outside 0..1", {{"chi = { from = 0.2, to = 0.8, step = 0.2 }", "chi = [0.5, 1.2]"}},
         "line 54: situations[1].chi: 1.200000 is outside 0..1"},
        {"shares not summing to 1", {{"shares = [0.6, 0.4]", "shares = [0.6, 0.5]"}},
         "line 55: situations[1].shares: the shares sum to 1.100000, not 1"},
        {"a share by a name the situation has not", {{"shares = [0.6, 0.4]", "shares = { Live = 0.6, Wind = 0.4 }"}},
         "situations[1].shares.Wind: no such action"},
        {"situation without a resistance", {{"resistance = \"Steel\"\n", ""}},
         "line 50: situations[1].resistance: missing"},
        {"free factor without both bounds", {{"upper = 2.0\n", ""}},
         "line 5: factors.gamma_M: a free factor needs both lower and upper"},
        {"bounds the wrong way", {{"lower = 0.8", "lower = 2.5"}}, "bounds must be 0.0005 <= lower < upper"},
        {"scale-invariant factors",
         {{"value = 1.35\n", "value = 1.35\nlower = 1\nupper = 2\n"},
          {"value = 1.5\n", "value = 1.5\nlower = 1\nupper = 2\n"},
          {"value = 0.7\n", "value = 0.7\nlower = 0.1\nupper = 1\n"},
          {"value = 0.5\n", "value = 0.5\nlower = 0.1\nupper = 1\n"}},
         "line 5: factors.gamma_M: the divisors are free in every situation together with a factor of every load, "
         "so the design is scale-invariant: fix one factor"},
        {"factors only as their product",
         {{"value = 1.35\n", "value = 1.35\nlower = 1\nupper = 2\n[factors.xi]\nvalue = 1\nlower = 0.5\nupper = 2\n"},
          {"\"gamma_G * Dead\"", "\"xi * gamma_G * Dead\""}},
         "line 14: factors.xi: free, but it appears only together with the free factor 'gamma_G'"},
        {"a free factor no combination holds",
         {{"value = 1.35\n", "value = 1.35\n[factors.xi]\nvalue = 1\nlower = 0.5\nupper = 2\n"}},
         "line 12: factors.xi: free, but no design combination of a situation holds it"},
        {"a binding no action has", {{"factors = { psi_0 = \"psi_0_live\" }\n", ""}},
         "'psi_0' is neither a factor nor bound by action 'Live'"},
        {"unknown distribution", {{"dist = \"LOGNOR\"", "dist = \"BETA\""}},
         "line 23: resistances.Steel.dist: not a distribution"},
        {"C.O.V. out of range", {{"cov = 0.07", "cov = 0"}}, "resistances.Steel.cov: must lie within 0.0005 .. 1"},
        {"an action not defined", {{"actions = [\"Dead\", \"Live\", \"Snow\"]", "actions = [\"Dead\", \"Live\", \"Wind\"]"}},
         "line 53: situations[1].actions: no action 'Wind'"},
        {"no action in a situation", {{"actions = [\"Dead\", \"Live\", \"Snow\"]", "actions = []"}},
         "line 50: situations[1].actions: must name 1 to 16 actions"},
        {"TOML syntax", {{"target_beta = 3.8", "target_beta = = 3.8"}}, "'s.toml' line 3: "},
        {"target beyond 37", {{"target_beta = 3.8", "target_beta = 40"}}, "line 3: study.target_beta: must lie above 0"},
        {"no equations", {{"[[equations]]", "[[equationz]]"}}, "equations: missing"},
        {"no free factor", {{"lower = 0.8\n", ""}, {"upper = 2.0\n", ""}}, "'s.toml': no factor is free"},
        {"a situation's name given twice",
         {{"shares = [0.6, 0.4]\n", "shares = [0.6, 0.4]\n[[situations]]\nname = \"Roof\"\nresistance = \"Steel\"\n"
                                    "actions = [\"Dead\"]\nchi = [0]\n"}},
         "line 56: situations[2].name: 'Roof' is given twice"},
        {"an index not known", {{"title = \"Small study\"", "title = \"Small study\"\nindex = \"tvedt\""}},
         "study.index: 'tvedt' is not form, sorm or integral"},
        {"chi above 0 without a variable action", {{"actions = [\"Dead\", \"Live\", \"Snow\"]", "actions = [\"Dead\"]"},
                                                   {"shares = [0.6, 0.4]\n", ""}},
         "above 0 in a situation without a variable action"},
    };
    for (const Refusal& refusal : refusals) {
        writeBytes(folder_.path("s.toml"), smallWith(refusal.edits));
        const RunResult run = runVeskalorLine({"s.toml"});
        EXPECT_EQ(run.status, 2) << refusal.what;
        EXPECT_NE(run.diagnostics.find(refusal.message), std::string::npos) << refusal.what << ": " << run.diagnostics;
        EXPECT_EQ(folder_.names(), std::set<std::string>{"s.toml"}) << refusal.what;
    }
}

TEST_F(StudyRun, LargerThan16MegabytesIsAUsageError) {
    writeBytes(folder_.path("big.toml"), std::string((std::size_t{16} << 20) + 1, '#'));
    const RunResult run = runVeskalorLine({"big.toml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.diagnostics, "veskalor: 'big.toml': a study file is at most 16 MB\n");
    EXPECT_EQ(folder_.names(), std::set<std::string>{"big.toml"});
}

TEST_F(StudyRun, MissingStudyFileIsStatusOne) {
    const RunResult run = runVeskalorLine({"none.toml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.diagnostics.find("cannot open study file 'none.toml'"), std::string::npos) << run.diagnostics;
    EXPECT_TRUE(folder_.isEmpty());
}

}  // namespace
