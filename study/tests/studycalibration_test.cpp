// Calibrations of study files: the published example against veskalor's
// own calibration of the equivalent case file; a study of two resistances,
// a permanent and two variable actions, two equations and nine load ratios
// against an independent computation (independent_study.py, run once); the
// search against BOBYQA; the same bits on 1 and 8 threads.
#include "study/tests/studysupport.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "tests/support/csvreader.h"
#include "tests/support/veskalorline.h"

namespace {

class StudyCalibrationRun : public InRunFolder {};

// One situation, one equation, one variable action, one free factor: the
// divisor's calibrated value is 1 over the factor that --calibrate finds on
// the type code 7 case (which rounds its derived Xn(1) to three decimals,
// the study does not).
TEST_F(StudyCalibrationRun, PublishedExampleAsTheCaseFileCalibrates) {
    LoadedStudy loaded;
    ASSERT_EQ(loadStudy(fixtureBytes("published.toml"), loaded), "");
    const study::StudyCalibration result = study::calibrateStudy(loaded.file, loaded.plan, 1);
    ASSERT_EQ(result.factors.size(), 1u);
    const double gammaM = result.factors[0].calibrated;
    EXPECT_NEAR(gammaM, 1.1462, 5e-4);
    EXPECT_NEAR(result.calibrated[0].beta, 4.3, 1e-6);

    folder_.copyFixture("published.txt");
    const RunResult run = runVeskalorLine({"--calibrate", "Resistance", "published.txt"});
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    const auto rows = csvRecords(readCsv("published-factors.csv"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(gammaM, 1 / std::stod(rows[0].at("calibrated")), 5e-4);
}

// With index = "sorm" the search aims Tvedt's index at the target: the one
// situation meets it exactly, at another divisor than FORM's index gives.
TEST(StudyIndex, SormIndexMeetsTheTarget) {
    std::string bytes = fixtureBytes("published.toml");
    bytes.insert(bytes.find("target_beta"), "index = \"sorm\"\n");
    LoadedStudy sorm, form;
    ASSERT_EQ(loadStudy(bytes, sorm), "");
    ASSERT_EQ(loadStudy(fixtureBytes("published.toml"), form), "");
    EXPECT_EQ(sorm.file.index, calibration::IndexKind::sorm);
    const study::StudyCalibration bySorm = study::calibrateStudy(sorm.file, sorm.plan, 1);
    const study::StudyCalibration byForm = study::calibrateStudy(form.file, form.plan, 1);
    EXPECT_NEAR(bySorm.calibrated[0].beta, 4.3, 1e-6);
    EXPECT_GT(std::fabs(bySorm.factors[0].calibrated - byForm.factors[0].calibrated), 1e-4);
    EXPECT_TRUE(std::isfinite(bySorm.situations.points[0].beta));
}

// The reference of independent_study.py (beside this file), computed once.
struct ReferencePoint {
    std::string situation;
    double chi = 0, betaStart = 0, beta = 0, z = 0;
    std::string equation, leading, governing;
};
struct Reference {
    double objective = 0;
    std::vector<std::pair<std::string, double>> factors;
    std::vector<ReferencePoint> points;
};

Reference readReference(const std::string& bytes) {
    Reference reference;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "objective") fields >> reference.objective;
        if (kind == "factor") {
            std::pair<std::string, double> factor;
            fields >> factor.first >> factor.second;
            reference.factors.push_back(factor);
        }
        if (kind == "point") {
            ReferencePoint p;
            fields >> p.situation >> p.chi >> p.betaStart >> p.beta >> p.z >> p.equation >> p.leading >> p.governing;
            for (char& c : p.situation)
                if (c == '_') c = ' ';
            reference.points.push_back(p);
        }
    }
    return reference;
}

// The name of the slot's action in the point's situation.
std::string actionName(const LoadedStudy& loaded, const study::DesignPoint& point, int slot) {
    const study::SituationSpec& situation = loaded.file.situations[point.situation];
    return loaded.file.actions[situation.actions[static_cast<std::size_t>(slot)]].name;
}

class IndependentStudy : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(loadStudy(fixtureBytes("independent.toml"), loaded_), "");
        reference_ = readReference(fixtureBytes("independent-reference.txt"));
        ASSERT_EQ(reference_.points.size(), loaded_.plan.points.size());
        ASSERT_EQ(reference_.factors.size(), loaded_.plan.free.size());
    }
    LoadedStudy loaded_;
    Reference reference_;
};

// BETA of every point at the start and at the reference's optimum, the
// objective and the factors, each design combination and governing mode.
TEST_F(IndependentStudy, MatchesAnIndependentComputation) {
    const study::StudyCalibration result = study::calibrateStudy(loaded_.file, loaded_.plan, 2);
    EXPECT_NEAR(result.objectiveCalibrated, reference_.objective, 1e-6 * reference_.objective);
    std::vector<double> optimum;
    for (std::size_t k = 0; k < reference_.factors.size(); ++k) {
        EXPECT_EQ(result.factors[k].factor.name, reference_.factors[k].first);
        EXPECT_NEAR(result.factors[k].calibrated, reference_.factors[k].second, 1e-3) << reference_.factors[k].first;
        optimum.push_back(reference_.factors[k].second);
    }
    study::StudyObjective objective(loaded_.file, loaded_.plan, loaded_.file.objective, 2);
    objective.measure(optimum);
    const std::vector<study::PointOutcome> atOptimum = objective.outcomes();
    for (std::size_t p = 0; p < reference_.points.size(); ++p) {
        const ReferencePoint& expected = reference_.points[p];
        const study::DesignPoint& point = loaded_.plan.points[p];
        const std::string where = expected.situation + " chi " + std::to_string(expected.chi);
        EXPECT_EQ(loaded_.file.situations[point.situation].name, expected.situation);
        EXPECT_NEAR(point.chi, expected.chi, 1e-9);
        EXPECT_NEAR(result.start[p].beta, expected.betaStart, 1e-5) << where;
        EXPECT_NEAR(atOptimum[p].beta, expected.beta, 1e-5) << where;
        EXPECT_NEAR(atOptimum[p].design.z, expected.z, 1e-9 * expected.z) << where;
        // The design combination and governing mode at the calibrated factors.
        const study::PointOutcome& calibrated = result.calibrated[p];
        const study::Combination& combination =
            loaded_.plan.situations[point.situation].combinations[calibrated.design.combination];
        EXPECT_EQ(loaded_.file.equations[combination.equation].name, expected.equation) << where;
        EXPECT_EQ(actionName(loaded_, point, combination.leading), expected.leading) << where;
        EXPECT_EQ(actionName(loaded_, point, point.modes[calibrated.governing].leading), expected.governing) << where;
    }
}

// BOBYQA, which assumes a smooth objective, ends where COBYLA ends here: the
// optimum lies off the kinks.
TEST_F(IndependentStudy, CobylaAgreesWithBobyqa) {
    const study::StudyCalibration cobyla = study::calibrateStudy(loaded_.file, loaded_.plan, 2);
    const study::StudyCalibration bobyqa =
        study::calibrateStudy(loaded_.file, loaded_.plan, 2, calibration::SearchMethod::bobyqa);
    EXPECT_EQ(cobyla.end.method, "COBYLA");
    EXPECT_EQ(bobyqa.end.method, "BOBYQA");
    for (std::size_t k = 0; k < cobyla.factors.size(); ++k)
        EXPECT_NEAR(cobyla.factors[k].calibrated, bobyqa.factors[k].calibrated, 1e-5);
    EXPECT_NEAR(cobyla.objectiveCalibrated, bobyqa.objectiveCalibrated, 1e-9);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(StudyThreads, SameBitsOnOneAndEightThreads) {
    LoadedStudy loaded_;
    ASSERT_EQ(loadStudy(fixtureBytes("independent.toml"), loaded_), "");
    const study::StudyCalibration one = study::calibrateStudy(loaded_.file, loaded_.plan, 1);
    const study::StudyCalibration eight = study::calibrateStudy(loaded_.file, loaded_.plan, 8);
    EXPECT_EQ(one.evaluations, eight.evaluations);
    for (std::size_t k = 0; k < one.factors.size(); ++k)
        EXPECT_TRUE(sameBits(one.factors[k].calibrated, eight.factors[k].calibrated));
    for (std::size_t p = 0; p < one.calibrated.size(); ++p) {
        EXPECT_TRUE(sameBits(one.calibrated[p].beta, eight.calibrated[p].beta));
        EXPECT_TRUE(sameBits(one.situations.points[p].beta, eight.situations.points[p].beta));
    }
    EXPECT_EQ(one.situations.text, eight.situations.text);
}

}  // namespace
