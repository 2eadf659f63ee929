// The exact check of a set from the case record: the models are read from
// the record's rows, the report's value is judged against the exact one, and
// in DESIGN mode variable 1 is refitted for every trial Xn(1).
#include "exactform/exactcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "caseinput/distributioncodes.h"

namespace {

using exactform::Status;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// R NORMAL (MEAN/NOMINAL 1.1, C.O.V. 0.1) against S NORMAL (1.0, 0.2,
// nominal 5), with the models the fit leaves for Xn(1) = nominal1.
CaseData beam(std::int16_t mode, float nominal1) {
    CaseData data;
    data.mode = mode;
    data.varCount = 2;
    data.targetBeta = 3;
    const float nominal[] = {0, nominal1, 5};
    const float bias[] = {0, 1.1f, 1.0f};
    const float cov[] = {0, 0.1f, 0.2f};
    for (std::size_t i = 1; i <= 2; ++i) {
        data.distCode[i] = 1;
        data.nominal[i] = nominal[i];
        data.bias[i] = data.modelBias[i] = bias[i];
        data.cov[i] = data.modelCov[i] = cov[i];
        data.meanValue[i] = data.scaleU[i] = bias[i] * nominal[i];
        data.shapeK[i] = toSingle(data.meanValue[i] * cov[i]);
    }
    return data;
}

// Both from the decimal inputs; the record holds them as singles, which moves
// the results by about 1e-7 relative.
const double kBeamBeta = 6 / std::sqrt(2.21);
const double kBeamRoot = (11 + std::sqrt(121 - 4 * 1.1011 * 16)) / (2 * 1.1011);

TEST(ExactCheck, AnalysisJudgesTheReportedIndex) {
    struct Case {
        float beta;
        bool agrees;
    };
    // The window is 0.005 + 1e-4 * 4.036 = 0.0054 either side.
    const Case cases[] = {{4.036036f, true}, {4.0414f, true}, {4.0416f, false}, {4.0306f, false}, {kNaN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beta);
        CaseData data = beam(1, 10);
        data.beta = c.beta;
        const exactform::ExactCheck check = exactform::checkSet(data, 10);
        ASSERT_EQ(check.status, Status::ok);
        EXPECT_NEAR(check.beta, kBeamBeta, 1e-6);
        EXPECT_NEAR(check.pf, 0.5 * std::erfc(check.beta / std::sqrt(2.0)), 1e-15 * check.pf);
        EXPECT_TRUE(std::isnan(check.nominal));
        EXPECT_EQ(check.agrees, c.agrees);
    }
}

TEST(ExactCheck, DesignJudgesTheReportedDesignValue) {
    struct Case {
        float design;
        bool agrees;
    };
    const Case cases[] = {{8.2229f, true}, {8.230f, true}, {8.232f, false}, {8.2f, true}, {8.21f, true}, {9.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        const exactform::ExactCheck check = exactform::checkSet(beam(2, c.design), 7);
        ASSERT_EQ(check.status, Status::ok);
        EXPECT_NEAR(check.nominal, kBeamRoot, 1e-6 * kBeamRoot);
        EXPECT_EQ(check.agrees, std::fabs(c.design - kBeamRoot) <= 1e-3 * kBeamRoot);
        const double m = 1.1 * static_cast<double>(c.design);
        EXPECT_NEAR(check.beta, (m - 5) / std::hypot(0.1 * m, 1), 1e-6);
    }
}

// The root is found however the iteration's design value ended; the index
// at a design value that is no number is none, and the report's value does
// not agree.
TEST(ExactCheck, DesignValueThatIsNoNumberStillFindsTheRoot) {
    CaseData data = beam(2, 7);
    data.nominal[1] = data.meanValue[1] = data.scaleU[1] = data.shapeK[1] = kNaN;
    const exactform::ExactCheck check = exactform::checkSet(data, 7);
    EXPECT_EQ(check.status, Status::ok);
    EXPECT_NEAR(check.nominal, kBeamRoot, 1e-6 * kBeamRoot);
    EXPECT_TRUE(std::isnan(check.beta));
    EXPECT_FALSE(check.agrees);
    EXPECT_EQ(check.solve.status, Status::ok);
    EXPECT_NEAR(check.solve.beta, 3, 1e-6);
}

// The solve an exact report shows keeps the design point per variable of the
// record: x*, the Jacobian's diagonal and the direction cosines, ALPHA
// negative for the resistance.
TEST(ExactCheck, AnalysisSolveKeepsTheDesignPoint) {
    const exactform::ExactCheck check = exactform::checkSet(beam(1, 10), 10);
    const exactform::ExactSolve& solve = check.solve;
    ASSERT_EQ(solve.status, Status::ok);
    EXPECT_EQ(solve.beta, check.beta);
    EXPECT_EQ(solve.pf, check.pf);
    EXPECT_EQ(solve.nominal, 10.0);
    ASSERT_EQ(solve.models.size(), 2u);
    ASSERT_EQ(solve.alpha.size(), 2u);
    const double norm = std::sqrt(2.21);
    EXPECT_NEAR(solve.alpha[0], -1.1 / norm, 1e-6);
    EXPECT_NEAR(solve.alpha[1], 1 / norm, 1e-6);
    EXPECT_NEAR(solve.x[0], solve.x[1], 1e-9);
    EXPECT_NEAR(solve.x[0], 11 + 1.1 * solve.u[0], 1e-5);
    EXPECT_NEAR(solve.slope[0], 1.1, 1e-6);
    EXPECT_NEAR(solve.slope[1], 1.0, 1e-6);
}

// In DESIGN mode the solve an exact report shows is the one at the root,
// with variable 1 refitted there, apart from the index at the reported
// design value that the check's beta holds.
TEST(ExactCheck, DesignSolveIsTheSolveAtTheRoot) {
    const exactform::ExactCheck check = exactform::checkSet(beam(2, 9.0f), 7);
    const exactform::ExactSolve& solve = check.solve;
    ASSERT_EQ(solve.status, Status::ok);
    EXPECT_NEAR(solve.nominal, kBeamRoot, 1e-6 * kBeamRoot);
    EXPECT_EQ(solve.nominal, check.nominal);
    EXPECT_NEAR(solve.beta, 3, 1e-6);
    EXPECT_NEAR(check.beta, (9.9 - 5) / std::hypot(0.99, 1), 1e-6);
    ASSERT_EQ(solve.models.size(), 2u);
    EXPECT_NEAR(solve.models[0].mean, 1.1 * kBeamRoot, 1e-6);
    EXPECT_NEAR(solve.models[0].k, 0.11 * kBeamRoot, 1e-6);
    EXPECT_EQ(solve.models[1].u, 5.0);
    ASSERT_EQ(solve.alpha.size(), 2u);
    EXPECT_NEAR(solve.x[0], solve.x[1], 1e-9);
    EXPECT_NEAR(solve.slope[0], 0.11 * kBeamRoot, 1e-6);
    const double norm = std::hypot(0.11 * kBeamRoot, 1);
    EXPECT_NEAR(solve.alpha[0], -0.11 * kBeamRoot / norm, 1e-6);
    EXPECT_NEAR(solve.alpha[1], 1 / norm, 1e-6);
}

// A lognormal resistance of MEAN/NOMINAL 1.1 and C.O.V. 0.1 for Xn(1) = nominal1.
void makeLognormal(CaseData& data, float nominal1) {
    const double spread = std::log1p(0.01);
    data.distCode[1] = kLognormal;
    data.scaleU[1] = toSingle(std::log(1.1 * nominal1) - spread / 2);
    data.shapeK[1] = toSingle(std::sqrt(spread));
}

// Variable 3, a load of nominal value 0, as the fit leaves it: mean, u and k 0.
void addZeroLoad(CaseData& data) {
    data.varCount = 3;
    data.distCode[3] = kNormal;
    data.sign[3] = -1;
    data.nominal[3] = data.meanValue[3] = data.scaleU[3] = data.shapeK[3] = 0;
    data.bias[3] = data.modelBias[3] = 1;
    data.cov[3] = data.modelCov[3] = 0.1f;
}

// A load of nominal value 0 is always 0: it leaves the limit state, which
// gives the index and design value of the set without it; with no load left
// a resistance that is never negative cannot fail.
TEST(ExactCheck, ZeroLoadsLeaveTheLimitState) {
    struct Case {
        const char* what;
        std::int16_t mode;
        bool lognormal;
        bool allLoadsZero;
        Status status;
    };
    const Case cases[] = {
        {"ANALYSIS, one load of two zero", 1, false, false, Status::ok},
        {"DESIGN, one load of two zero", 2, false, false, Status::ok},
        {"ANALYSIS, lognormal resistance", 1, true, false, Status::ok},
        {"ANALYSIS, normal resistance alone", 1, false, true, Status::ok},
        {"ANALYSIS, lognormal resistance alone", 1, true, true, Status::noFailure},
        {"DESIGN, lognormal resistance alone", 2, true, true, Status::noFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float nominal1 = c.mode == 1 ? 10 : 8.2229f;
        CaseData without = beam(c.mode, nominal1);
        if (c.lognormal) makeLognormal(without, nominal1);
        if (c.allLoadsZero) without.varCount = 1;
        CaseData with = beam(c.mode, nominal1);
        if (c.lognormal) makeLognormal(with, nominal1);
        addZeroLoad(with);
        if (c.allLoadsZero) with.nominal[2] = with.meanValue[2] = with.scaleU[2] = with.shapeK[2] = 0;
        const exactform::ExactCheck check = exactform::checkSet(with, nominal1);
        EXPECT_EQ(check.status, c.status);
        EXPECT_EQ(check.solve.status, c.status);
        ASSERT_EQ(check.solve.leftOut.size(), 3u);
        EXPECT_EQ(check.solve.leftOut, (std::vector<bool>{false, c.allLoadsZero, true}));
        if (c.status != Status::ok) continue;
        const exactform::ExactCheck expected = exactform::checkSet(without, nominal1);
        ASSERT_EQ(expected.status, Status::ok);
        EXPECT_EQ(check.beta, expected.beta);
        EXPECT_EQ(check.solve.nominal, expected.solve.nominal);
        ASSERT_EQ(check.solve.alpha.size(), 3u);
        EXPECT_EQ(check.solve.x[2], 0.0);
        EXPECT_EQ(check.solve.alpha[2], 0.0);
        EXPECT_EQ(check.solve.alpha[0], expected.solve.alpha[0]);
    }
    // A normal resistance alone fails where it is negative: BETA = mean / standard deviation.
    CaseData alone = beam(1, 10);
    alone.varCount = 1;
    EXPECT_NEAR(exactform::checkSet(alone, 10).beta, 10, 1e-5);
}

TEST(ExactCheck, ACaseWithoutVariables) {
    CaseData data = beam(1, 10);
    data.varCount = 0;
    EXPECT_EQ(exactform::checkSet(data, 10).status, Status::noVariables);
}

}  // namespace
