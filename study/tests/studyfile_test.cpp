// The study file's grammar: what it reads, and each refusal with the line
// and the key it names.
#include "study/tests/studysupport.h"

namespace {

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
