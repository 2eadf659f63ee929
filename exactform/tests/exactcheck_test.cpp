// The exact check of a set from the case record: the models are read from
// the record's rows, the report's value is judged against the exact one, and
// in DESIGN mode variable 1 is refitted for every trial Xn(1).
#include "exactform/exactcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

TEST(ExactCheck, DesignValueThatIsNoNumberStillSearchesFromTheGivenValue) {
    CaseData data = beam(2, 7);
    data.nominal[1] = data.meanValue[1] = data.scaleU[1] = data.shapeK[1] = kNaN;
    const exactform::ExactCheck check = exactform::checkSet(data, 7);
    EXPECT_EQ(check.status, Status::badInput);
    EXPECT_NEAR(check.nominal, kBeamRoot, 1e-6 * kBeamRoot);
    EXPECT_TRUE(std::isnan(check.beta));
}

TEST(ExactCheck, ACaseWithoutVariables) {
    CaseData data = beam(1, 10);
    data.varCount = 0;
    EXPECT_EQ(exactform::checkSet(data, 10).status, Status::noVariables);
}

}  // namespace
