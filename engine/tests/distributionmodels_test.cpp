// The models fitted from MEAN/NOMINAL, C.O.V. and nominal value, and the
// derived mean and C.O.V. of the parameter-given forms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/tests/enginecase.h"

namespace {

struct ModelCase {
    const char* what;
    EngineVariable line;
    double scaleU, shapeK, halfUnitU, halfUnitK;
};

// The model of one variable fitted alone (nominal 1 unless stated).
CaseData fitted(const EngineVariable& line) {
    CaseData data;
    fillCase(data, kAnalysis, {line});
    fitAllDistributions(data);
    return data;
}

TEST(FitDistribution, ModelParameters) {
    const ModelCase cases[] = {
        {"NORMAL", {kNormal, 1.1f, 0.1f, 1, 10}, 11, 1.1, 5e-7, 5e-8},
        {"LOGNOR", {kLognormal, 1.1f, 0.1f, 1, 10}, 2.392920, 0.0997513, 5e-7, 5e-8},
        {"GAMMMA", {kGamma, 1, 0.25f, 1, 2}, 8, 16, 0, 0},
        {"GUMBEL", {kGumbel, 1, 0.2f, 1, 1}, 0.9099894, 6.412749, 5e-8, 5e-7},
        {"FRECHE 0.1 by the shape solver", {kFrechet, 1, 0.1f, 1, 1}, 0.954092, 13.6161, 5e-7, 5e-5},
        {"WEIBUL 0.1 by the shape solver", {kWeibull, 1, 0.1f, 1, 1}, 1.043037, 12.1535, 5e-7, 5e-5},
        {"WEIBUL 1.0 stops at the start value", {kWeibull, 1, 1, 1, 1}, 1, 1, 0, 0},
        {"code 0 is NORMAL", {0, 1.1f, 0.1f, 1, 10}, 11, 1.1, 5e-7, 5e-8},
        {"code 7 is NORMAL", {7, 1.1f, 0.1f, 1, 10}, 11, 1.1, 5e-7, 5e-8},
    };
    for (const auto& c : cases) {
        const CaseData data = fitted(c.line);
        EXPECT_NEAR(data.scaleU[1], c.scaleU, c.halfUnitU) << c.what;
        EXPECT_NEAR(data.shapeK[1], c.shapeK, c.halfUnitK) << c.what;
    }
    EXPECT_NEAR(fitted({kFrechet, 1, 0.3f, 1, 1}).shapeK[1], 5.18426, 5e-6);
}

// Every model starts its equivalent normal at its mean and standard deviation.
TEST(FitDistribution, StartingEquivalentNormal) {
    const CaseData normal = fitted({kNormal, 1.1f, 0.1f, 1, 10});
    EXPECT_EQ(normal.meanValue[1], 11.0f);
    EXPECT_EQ(normal.muStar[1], 11.0f);
    EXPECT_EQ(normal.sigStar[1], 1.1f);
    for (int code = kNormal; code <= kWeibull; ++code) {
        const CaseData data = fitted({code, 0.9f, 0.2f, -1, 3});
        EXPECT_EQ(data.muStar[1], data.meanValue[1]) << "code " << code;
        EXPECT_EQ(data.sigStar[1], static_cast<float>(static_cast<extended>(data.modelCov[1]) * data.meanValue[1]))
            << "code " << code;
        EXPECT_FLOAT_EQ(data.meanValue[1], 2.7f) << "code " << code;  // |bias * nominal|
    }
}

TEST(FitDistribution, ParameterGivenForms) {
    const struct {
        const char* what;
        EngineVariable line;
        double mean, cov;
    } cases[] = {
        {"GUMBEL u 0.9, k 5", {kGumbel, 0.9f, 5, 1, 1}, 1.015443, 0.2526089},
        {"FRECHE u 0.9, k 6", {kFrechet, 0.9f, 6, 1, 1}, 1.015908, 0.2505060},
    };
    for (const auto& c : cases) {
        const CaseData data = fitted(c.line);
        EXPECT_EQ(data.scaleU[1], 0.9f) << c.what;
        EXPECT_EQ(data.shapeK[1], c.line.cov) << c.what;
        EXPECT_NEAR(data.meanValue[1], c.mean, 5e-7) << c.what;
        EXPECT_EQ(data.modelBias[1], data.meanValue[1]) << c.what;  // nominal 1
        EXPECT_NEAR(data.modelCov[1], c.cov, 5e-8) << c.what;
        EXPECT_EQ(data.muStar[1], data.meanValue[1]) << c.what;
    }
}

// A C.O.V. too small for the single Gamma values to meet the tolerance: the
// shape solver ends at its evaluation bound with a usable shape.
TEST(FitDistribution, ShapeSolverEndsForTinyCov) {
    for (int code : {kFrechet, kWeibull}) {
        const CaseData data = fitted({code, 1, 0.005f, 1, 1});
        EXPECT_GT(data.shapeK[1], 150) << "code " << code;
        EXPECT_NEAR(data.scaleU[1], 1, 0.01) << "code " << code;
    }
    const CaseData zero = fitted({kFrechet, 1, 0, 1, 1});
    EXPECT_TRUE(std::isinf(zero.shapeK[1]));  // w = 0 at once
}

}  // namespace
