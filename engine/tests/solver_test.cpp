// The FORM solution of whole sets: closed-form cases, the DESIGN search,
// the non-convergence messages, and sets whose exact FORM index was
// computed independently.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/tests/enginecase.h"

namespace {

const std::string kCheckingPoints = "checking points, x*s, failed to converge after 25 iterations";
const std::string kBetaNonconvergent = "Solution for BETA is nonconvergent";
const std::string kDesignNonconvergent = "Solution for Xn(1) is nonconvergent";

CaseData solved(int mode, const std::vector<EngineVariable>& variables, float targetBeta = 3) {
    CaseData data;
    fillCase(data, mode, variables, targetBeta);
    fitAllDistributions(data);
    solveReliability(data);
    return data;
}

// R NORMAL 1.1 0.1, S NORMAL 1.0 0.2, nominal values 10 and 5.
const EngineVariable kTwoNormalR = {kNormal, 1.1f, 0.1f, 1, 10};
const EngineVariable kTwoNormalS = {kNormal, 1.0f, 0.2f, -1, 5};

TEST(SolveReliability, TwoNormalVariables) {
    const CaseData data = solved(kAnalysis, {kTwoNormalR, kTwoNormalS});
    EXPECT_NEAR(data.beta, 4.036036, 5e-7);  // 6 / sqrt(2.21)
    EXPECT_NEAR(data.xStar[1], 7.714932, 5e-7);
    EXPECT_NEAR(data.xStar[2], 7.714932, 5e-7);
    EXPECT_NEAR(data.alpha[1], -0.7399401, 5e-8);
    EXPECT_NEAR(data.alpha[2], 0.6726728, 5e-8);
    EXPECT_EQ(data.solverMessage, "");
    EXPECT_EQ(data.trialIterations, 6);  // 5 in the first cycle, 1 in the second
}

// The BETA left by an earlier set has no influence.
TEST(SolveReliability, StartingBetaIsItsOwn) {
    CaseData data;
    fillCase(data, kAnalysis, {kTwoNormalR, kTwoNormalS});
    data.beta = -123;
    fitAllDistributions(data);
    solveReliability(data);
    EXPECT_EQ(data.beta, solved(kAnalysis, {kTwoNormalR, kTwoNormalS}).beta);
}

TEST(SolveReliability, DesignReachesTheTarget) {
    const CaseData data = solved(kDesign, {kTwoNormalR, kTwoNormalS}, 3);
    EXPECT_NEAR(data.nominal[1], 8.2229, 5e-5);  // the exact root is 8.222876
    EXPECT_NEAR(data.beta / 3.0, 1, 1e-5);
    EXPECT_EQ(data.solverMessage, "");
    // Step 21: the first checking point with the final BETA.
    EXPECT_EQ(data.xStar[1], static_cast<float>(static_cast<extended>(data.beta) * data.alpha[1] * data.sigStar[1] +
                                                 data.muStar[1]));
}

struct MessageCase {
    const char* what;
    int mode;
    std::vector<EngineVariable> variables;
    std::string message;
};

// Sets that end without a FORM solution, each with its message.
TEST(SolveReliability, SetsThatDoNotConverge) {
    const MessageCase cases[] = {
        {"ten cycles, the last of 25 iterations", kAnalysis,
         {{kWeibull, 0.989f, 0.119f, 1, 3.228f}, {kNormal, 0.877f, 0.398f, -1, 0.564f}},
         kCheckingPoints + kBetaNonconvergent},
        {"ten cycles, checking points settled", kAnalysis,
         {{kFrechet, 0.955f, 0.263f, 1, 3.591f}, {kFrechet, 1.099f, 0.264f, -1, 0.656f},
          {kLognormal, 0.855f, 0.231f, -1, 0.16f}},
         kBetaNonconvergent},
        {"the last iteration rejected a FRECHE update", kAnalysis,
         {{kNormal, 0.807f, 0.067f, 1, 3.25f}, {kFrechet, 1.196f, 0.38f, -1, 0.848f}},
         kBetaNonconvergent},
        {"BETA not a number (no scatter at all)", kAnalysis,
         {{kNormal, 1.1f, 0, 1, 10}, {kNormal, 1.0f, 0, -1, 5}},
         kBetaNonconvergent},
        {"nominal resistance 0 stays 0", kDesign,
         {{kLognormal, 1.1f, 0.1f, 1, 0}, {kNormal, 1.05f, 0.1f, -1, 0.3f}, {kGumbel, 1, 0.25f, -1, 0.7f}},
         kBetaNonconvergent + kDesignNonconvergent},
    };
    for (const auto& c : cases) {
        const CaseData data = solved(c.mode, c.variables);
        EXPECT_EQ(data.solverMessage, c.message) << c.what;
    }
}

// A FRECHE load with C.O.V. 0.005 (its shape solver ends at its bound) in a
// DESIGN set: the search ends.
TEST(SolveReliability, DesignWithTinyFrechetCovEnds) {
    const CaseData data = solved(kDesign, {{kLognormal, 1.1f, 0.1f, 1, 1}, {kFrechet, 1, 0.005f, -1, 0.3f}}, 3.5f);
    EXPECT_EQ(data.solverMessage.find(kDesignNonconvergent) != std::string::npos,
              !(std::fabs(data.beta / 3.5 - 1) < 1e-5));
}

// Exact FORM indices computed independently; the engine must come within
// 3.1e-4 of them, print them to the same two decimals, and carry no message.
struct ExactCase {
    const char* what;
    std::vector<EngineVariable> variables;
    double exactBeta;
    double printedBeta;
};

TEST(SolveReliability, AgreesWithExactForm) {
    const ExactCase cases[] = {
        {"GAMMA 0.05 (shape 400) and NORMAL", {{kGamma, 1.1f, 0.05f, 1, 10}, {kNormal, 1, 0.2f, -1, 5}}, 5.29846, 5.30},
        {"GAMMA 0.10 (shape 100) and NORMAL", {{kGamma, 1.1f, 0.10f, 1, 10}, {kNormal, 1, 0.2f, -1, 5}}, 4.22918, 4.23},
        {"GAMMA 0.15 and GUMBEL", {{kGamma, 1.1f, 0.15f, 1, 10}, {kGumbel, 1, 0.2f, -1, 5}}, 2.96278, 2.96},
        {"GAMMA 0.122 with FRECHET and LOGNOR loads",
         {{kGamma, 0.931f, 0.122f, 1, 2.323f}, {kFrechet, 1.003f, 0.288f, -1, 0.588f},
          {kLognormal, 0.979f, 0.177f, -1, 1.036f}},
         1.72093, 1.72},
    };
    for (const auto& c : cases) {
        const CaseData data = solved(kAnalysis, c.variables);
        EXPECT_NEAR(data.beta / c.exactBeta, 1, 3.1e-4) << c.what;
        EXPECT_NEAR(data.beta, c.printedBeta, 0.005) << c.what;
        EXPECT_EQ(data.solverMessage, "") << c.what;
    }
}

}  // namespace
