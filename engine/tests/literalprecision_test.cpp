// Values that depend on the precision of the engine's literals: the start
// values and step factors of the shape solver (single 0.667, 2.33, 1.08,
// 1.2, 0.8), Euler's constant of the GUMBEL location (double 0.57721566) and
// the factors 1.1 and 0.9 of the DESIGN search (single). Writing any of them
// at the other precision moves these results by a unit of the single or
// more; the expected bits agree with a separate computation of the same
// rules.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/tests/enginecase.h"

namespace {

TEST(LiteralPrecision, ModelParametersToTheBit) {
    const struct {
        EngineVariable line;
        float scaleU, shapeK;
    } cases[] = {
        {{kFrechet, 1.05f, 0.05f, 1, 2.7f}, 0x1.629be6p+1f, 0x1.a693c4p+4f},
        {{kFrechet, 1.05f, 0.2f, 1, 2.7f}, 0x1.499758p+1f, 0x1.d0d55p+2f},
        {{kFrechet, 1.05f, 0.45f, 1, 2.7f}, 0x1.24d7a8p+1f, 0x1.ec04a6p+1f},
        {{kFrechet, 1.05f, 0.8f, 1, 2.7f}, 0x1.020be8p+1f, 0x1.627e22p+1f},
        {{kWeibull, 0.95f, 0.05f, 1, 2.7f}, 0x1.4f91aap+1f, 0x1.8f3344p+4f},
        {{kWeibull, 0.95f, 0.2f, 1, 2.7f}, 0x1.6293dap+1f, 0x1.730862p+2f},
        {{kWeibull, 0.95f, 0.45f, 1, 2.7f}, 0x1.72762p+1f, 0x1.2e819cp+1f},
        {{kWeibull, 0.95f, 0.8f, 1, 2.7f}, 0x1.610812p+1f, 0x1.421ca6p+0f},
        {{kGumbel, 1, 0.3f, 1, 7.3f}, 0x1.941edcp+2f, 0x1.2bd8e6p-1f},
        {{kGumbel, 1, 0.15f, 1, 7.3f}, 0x1.b3a908p+2f, 0x1.2bd8e6p+0f},
    };
    for (const auto& c : cases) {
        CaseData data;
        fillCase(data, kAnalysis, {c.line});
        fitAllDistributions(data);
        EXPECT_EQ(data.scaleU[1], c.scaleU) << "code " << c.line.code << ", C.O.V. " << c.line.cov;
        EXPECT_EQ(data.shapeK[1], c.shapeK) << "code " << c.line.code << ", C.O.V. " << c.line.cov;
    }
}

// DESIGN searches that lower Xn(1) by 10 % (a strong resistance) and raise
// it by 10 % (a weak one) before bisecting.
TEST(LiteralPrecision, DesignSearchToTheBit) {
    const struct {
        const char* what;
        std::vector<EngineVariable> variables;
        float targetBeta, nominal, beta;
    } cases[] = {
        {"lowered from 20", {{kNormal, 1.1f, 0.1f, 1, 20}, {kNormal, 1, 0.2f, -1, 5}}, 3, 0x1.07221p+3f,
         0x1.8000b2p+1f},
        {"raised from 3", {{kNormal, 1.1f, 0.1f, 1, 3}, {kNormal, 1, 0.2f, -1, 5}}, 3, 0x1.072218p+3f,
         0x1.8000c4p+1f},
        {"LOGNOR against GUMBEL", {{kLognormal, 1.1f, 0.1f, 1, 4}, {kGumbel, 1, 0.25f, -1, 1.3f}}, 2.5f,
         0x1.296e06p+1f, 0x1.4000cp+1f},
    };
    for (const auto& c : cases) {
        CaseData data;
        fillCase(data, kDesign, c.variables, c.targetBeta);
        fitAllDistributions(data);
        solveReliability(data);
        EXPECT_EQ(data.nominal[1], c.nominal) << c.what;
        EXPECT_EQ(data.beta, c.beta) << c.what;
        EXPECT_EQ(data.solverMessage, "") << c.what;
    }
}

}  // namespace
