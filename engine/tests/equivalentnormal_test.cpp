// The cdf, pdf and equivalent normal of a variable at a checking point: the
// tail series of GUMBEL, the cdf clamp, the density floor and the rejected
// update.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/tests/enginecase.h"

namespace {

// Variable 1 of the record evaluated at x.
void evaluateAt(CaseData& data, float x) {
    data.varIndex = 1;
    data.xStar[1] = x;
    equivalentNormal(data);
}

CaseData fittedAlone(const EngineVariable& line) {
    CaseData data;
    fillCase(data, kAnalysis, {line});
    fitAllDistributions(data);
    return data;
}

TEST(EquivalentNormal, NormalKeepsItsMeanAndDeviation) {
    CaseData data = fittedAlone({kNormal, 1.1f, 0.1f, 1, 10});
    for (float x : {11.0f, 3.0f, 40.0f, -5.0f}) {
        evaluateAt(data, x);
        EXPECT_EQ(data.muStar[1], 11.0f);
        EXPECT_EQ(data.sigStar[1], 1.1f);
    }
    evaluateAt(data, 11);
    EXPECT_EQ(data.cdfValue, 0.5f);
    EXPECT_FLOAT_EQ(data.pdfValue, static_cast<float>(0.39894228 / 1.1f));
}

// GUMBEL bias 1, C.O.V. 0.2 (u 0.9099894, k 6.412749) at k (x - u) = t.
struct TailCase {
    float t;
    double cdf;     // expected cdf to about one unit of the single
    double zLow, zHigh;
};

TEST(EquivalentNormal, GumbelUpperTailSeriesAndClamp) {
    const TailCase cases[] = {
        {14.5f, 1 - std::exp(-14.5), 4.8, 5.0},    // e = 5.0e-7: series 1 - (e - e^2/2)
        {16.0f, 0.99999982, 5.0901, 5.0903},       // e = 1.1e-7: clamped to 1 - 1.5e-7
    };
    for (const auto& c : cases) {
        CaseData data = fittedAlone({kGumbel, 1, 0.2f, 1, 1});
        const float x = data.scaleU[1] + static_cast<extended>(c.t) / data.shapeK[1];
        evaluateAt(data, x);
        EXPECT_NEAR(data.cdfValue, c.cdf, 6e-8) << "t = " << c.t;
        EXPECT_LT(data.cdfValue, 1.0f);
        EXPECT_EQ(data.pdfValue, 1e-4f) << "the density is floored";
        const double zStar = (static_cast<double>(x) - data.muStar[1]) / data.sigStar[1];
        EXPECT_GT(zStar, c.zLow) << "t = " << c.t;
        EXPECT_LT(zStar, c.zHigh) << "t = " << c.t;
    }
    CaseData data = fittedAlone({kGumbel, 1, 0.2f, 1, 1});
    evaluateAt(data, 0.9f);
    EXPECT_GT(data.cdfValue, 0.3f);  // not in the tail: exp(-e)
    EXPECT_NEAR(data.cdfValue, std::exp(-std::exp(-6.412749 * (0.9 - 0.9099894))), 1e-7);
}

TEST(EquivalentNormal, LowerClampAndDensityFloor) {
    CaseData data = fittedAlone({kGumbel, 1, 0.2f, 1, 1});
    evaluateAt(data, 0.4f);
    EXPECT_EQ(data.cdfValue, 1.5e-7f);
    EXPECT_EQ(data.pdfValue, 1e-4f);
    // z* = inverseNormal(1.5e-7) = -5.123447, and sig* from the floored pdf.
    EXPECT_NEAR((0.4 - data.muStar[1]) / data.sigStar[1], -5.123447, 2e-6);
    EXPECT_NEAR(data.sigStar[1], std::exp(-5.123447 * 5.123447 / 2) * 0.39894228 / 1e-4, 1e-6);
}

// A FRECHE load far in its tail would get an equivalent mean below 0: the
// update is rejected and the previous mu*, sig* stay.
TEST(EquivalentNormal, NonPositiveMeanIsRejected) {
    CaseData data = fittedAlone({kFrechet, 1.196f, 0.38f, -1, 0.848f});
    for (float x : {2.0f, 2.3459f, 5.0f}) {
        data.muStar[1] = 1.25f;
        data.sigStar[1] = 0.5f;
        evaluateAt(data, x);
        EXPECT_TRUE(data.updateRejected) << "x = " << x;
        EXPECT_EQ(data.muStar[1], 1.25f);
        EXPECT_EQ(data.sigStar[1], 0.5f);
    }
    evaluateAt(data, 1.0f);
    EXPECT_FALSE(data.updateRejected);
    EXPECT_NE(data.muStar[1], 1.25f);
}

// GAMMA shapes above 35.04 overflow the single Gamma(k) and above 171.6 the
// double range of the incomplete form; the density and cdf stay finite. The
// density agrees with its log-space value (instead of becoming 0 and then
// the floor), the cdf with the Wilson-Hilferty approximation.
TEST(EquivalentNormal, GammaOfLargeShape) {
    const struct {
        float cov;
        float x;
    } cases[] = {{0.122f, 9.0f}, {0.05f, 9.7f}, {0.05f, 11.0f}, {0.05f, 14.0f}, {0.01f, 9.9f}};
    for (const auto& c : cases) {
        CaseData data = fittedAlone({kGamma, 1, c.cov, 1, 10});
        evaluateAt(data, c.x);
        const double k = data.shapeK[1];
        const double r = static_cast<float>(static_cast<double>(c.x) * data.scaleU[1]);  // r is single
        const double density = data.scaleU[1] * std::exp((k - 1) * std::log(r) - r - std::lgamma(k));
        const double v = 1 / (9 * k);
        const double wilsonHilferty = 0.5 * std::erfc(-(std::cbrt(r / k) - (1 - v)) / std::sqrt(2 * v));
        EXPECT_NEAR(data.cdfValue, std::min(std::max(wilsonHilferty, 1.5e-7), 1 - 1.5e-7), 2e-3)
            << c.cov << " at " << c.x;
        EXPECT_NEAR(data.pdfValue, std::max(density, 1e-4), 1e-6 * std::max(density, 1.0))
            << c.cov << " at " << c.x;
        EXPECT_FALSE(data.updateRejected);
    }
}

}  // namespace
