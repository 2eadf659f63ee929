// The study file's grammar: what it reads, and each refusal with the line
// and the key it names.
#include "study/tests/studysupport.h"

namespace {

// The small study with texts replaced (each the first occurrence of its from).
struct Edit {
    std::string from, to;
};
std::string smallWith(const std::vector<Edit>& edits) {
    std::string bytes = fixtureBytes("small.toml");
    for (const Edit& edit : edits) {
        const std::size_t at = bytes.find(edit.from);
        EXPECT_NE(at, std::string::npos) << edit.from;
        if (at != std::string::npos) bytes.replace(at, edit.from.size(), edit.to);
    }
    return bytes;
}

TEST(StudyFile, SmallStudyReads) {
    LoadedStudy loaded;
    ASSERT_EQ(loadStudy(fixtureBytes("small.toml"), loaded), "");
    const study::StudyFile& file = loaded.file;
    EXPECT_EQ(file.title, "Small study");
    ASSERT_EQ(file.situations.size(), 1u);
    const study::SituationSpec& roof = file.situations[0];
    ASSERT_EQ(roof.chi.size(), 4u);  // 0.2 .. 0.8 in steps of 0.2, the last within rounding
    EXPECT_DOUBLE_EQ(roof.chi[3], 0.2 + 3 * 0.2);
    // Dead takes all of the permanent part; Live and Snow split the variable part.
    EXPECT_EQ(roof.shares, (std::vector<double>{1.0, 0.6, 0.4}));
    // Each chi: Live leading, then Snow leading; the loads at total 1.
    const study::DesignPoint& point = loaded.plan.points[1];
    ASSERT_EQ(point.modes.size(), 2u);
    EXPECT_EQ(point.modes[0].leading, 1);
    EXPECT_DOUBLE_EQ(point.values[0] + point.values[1] + point.values[2], 1.0);
    // psi_0 of the accompanying Snow is Snow's own: with Live leading, the
    // design sum is 1.35 G + 1.5 Q_live + 1.5 * 0.5 Q_snow.
    const std::vector<double> factors = study::factorValues(file, loaded.plan, {1.1});
    const study::Combination& liveLeads = loaded.plan.situations[0].combinations[0];
    EXPECT_DOUBLE_EQ(study::effectiveFactor(liveLeads, 2, factors), 1.5 * 0.5);
    EXPECT_DOUBLE_EQ(study::effectiveFactor(liveLeads, 1, factors), 1.5);
    const study::Design design = study::designOf(loaded.plan, point, factors);
    const double snowLeads = 1.35 * point.values[0] + 1.5 * 0.7 * point.values[1] + 1.5 * point.values[2];
    const double liveLeadsSum = 1.35 * point.values[0] + 1.5 * point.values[1] + 0.75 * point.values[2];
    EXPECT_DOUBLE_EQ(design.z, 1.1 * std::max(snowLeads, liveLeadsSum));
}

struct Refusal {
    const char* what;
    std::vector<Edit> edits;
    std::string message;  // a part of the refusal
};

TEST(StudyFile, Refusals) {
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
        {"an index not known", {{"title = \"Small study\"", "title = \"Small study\"\nindex = \"sorm\""}},
         "study.index: 'sorm' is not known; form is"},
        {"chi above 0 without a variable action", {{"actions = [\"Dead\", \"Live\", \"Snow\"]", "actions = [\"Dead\"]"},
                                                   {"shares = [0.6, 0.4]\n", ""}},
         "above 0 in a situation without a variable action"},
    };
    for (const Refusal& refusal : refusals) {
        LoadedStudy loaded;
        const std::string why = loadStudy(smallWith(refusal.edits), loaded);
        EXPECT_NE(why.find(refusal.message), std::string::npos) << refusal.what << ": " << why;
    }
}

TEST(StudyFile, TooLargeIsRefusedUnread) {
    LoadedStudy loaded;
    const std::string why = loadStudy(std::string(study::kMaxStudyBytes + 1, '#'), loaded);
    EXPECT_EQ(why, "'s.toml': a study file is at most 16 MB");
}

// --calibrate frees a fixed factor (its bounds 0.01:100 unless given) and
// keeps a free factor's own bounds when it gives none.
TEST(StudyFile, CalibrateFreesAFactor) {
    LoadedStudy loaded;
    calibration::FactorRequest psi;
    psi.name = "psi_0_snow";
    calibration::FactorRequest gammaM;
    gammaM.name = "gamma_M";
    ASSERT_EQ(loadStudy(fixtureBytes("small.toml"), loaded, {psi, gammaM}), "");
    EXPECT_EQ(loaded.plan.free.size(), 2u);
    EXPECT_TRUE(loaded.file.factors[4].free);
    EXPECT_EQ(loaded.file.factors[4].lower, 0.01);
    EXPECT_EQ(loaded.file.factors[0].name, "gamma_M");  // the file's order
    EXPECT_EQ(loaded.file.factors[0].lower, 0.8);
    calibration::FactorRequest unknown;
    unknown.name = "gamma_X";
    EXPECT_NE(loadStudy(fixtureBytes("small.toml"), loaded, {unknown}).find("no factor of that name"),
              std::string::npos);
}

}  // namespace
