// The solver's shortcuts change nothing: skipping ahead once the
// single-precision state repeats, and skipping the gamma model's cdf and pdf
// where both are surely clamped. Every row, the message and the counted
// iterations are those of the full computation, for sets that end at the
// iteration or trial bounds and for sets that converge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "enginecase.h"

namespace {

struct SkipCase {
    const char* what;
    int mode;
    float targetBeta;
    std::vector<EngineVariable> variables;
    bool endsAtTheTrialBound;
};

struct Shortcut {
    const char* name;
    bool CaseData::*enabled;
};

CaseData solvedWith(const SkipCase& c, const Shortcut& shortcut, bool enabled) {
    CaseData data;
    fillCase(data, c.mode, c.variables, c.targetBeta);
    data.*shortcut.enabled = enabled;
    fitAllDistributions(data);
    solveReliability(data);
    return data;
}

TEST(SolverShortcuts, ResultsAsWithoutThem) {
    const SkipCase cases[] = {
        {"DESIGN at the trial bound, oscillating trials", kDesign, 4.06969166f,
         {{kLognormal, 1.183f, 0.345f, 1, 1.783f}, {kGamma, 0.892f, 0.101f, -1, 0.633f},
          {kWeibull, 1.18f, 0.397f, -1, 0.593f}, {kLognormal, 1.016f, 0.075f, -1, 0.865f}},
         true},
        {"DESIGN at the trial bound, drifting checking points", kDesign, 3.70394087f,
         {{kGamma, 0.979f, 0.12f, 1, 3.676f}, {kNormal, 0.951f, 0.249f, -1, 0.638f}},
         true},
        {"DESIGN with nominal resistance 0", kDesign, 3.5f,
         {{kLognormal, 1.1f, 0.1f, 1, 0}, {kNormal, 1.05f, 0.1f, -1, 0.3f}, {kGumbel, 1, 0.25f, -1, 0.7f}},
         true},
        {"ANALYSIS, ten cycles of 25 iterations", kAnalysis, 3,
         {{kWeibull, 0.989f, 0.119f, 1, 3.228f}, {kNormal, 0.877f, 0.398f, -1, 0.564f}},
         false},
        {"DESIGN at the trial bound, a gamma load in its lower tail", kDesign, 4.72f,
         {{kWeibull, 1.051f, 0.059f, 1, 2.578f}, {kNormal, 1.04f, 0.114f, -1, 1.326f},
          {kGamma, 0.961f, 0.232f, -1, 0.418f}},
         true},
        {"DESIGN at the trial bound, two gamma loads", kDesign, 4.91f,
         {{kWeibull, 1.131f, 0.12f, 1, 3.282f}, {kGamma, 1.006f, 0.09f, -1, 0.576f},
          {kGamma, 1.043f, 0.165f, -1, 1.07f}, {kGumbel, 0.811f, 0.348f, -1, 0.783f}},
         true},
        {"ANALYSIS with gamma variables", kAnalysis, 3,
         {{kGamma, 1.1f, 0.1f, 1, 3.1f}, {kGamma, 1.0f, 0.2f, -1, 0.8f}, {kNormal, 1.0f, 0.1f, -1, 0.5f}},
         false},
        {"DESIGN that converges", kDesign, 3.5f,
         {{kLognormal, 1.1f, 0.1f, 1, 1}, {kNormal, 1.05f, 0.1f, -1, 0.3f}, {kGumbel, 1, 0.25f, -1, 0.7f}},
         false},
    };
    const Shortcut shortcuts[] = {{"repeated states", &CaseData::skipRepeatedStates},
                                  {"clamped gamma tails", &CaseData::skipClampedTails}};
    for (const auto& shortcut : shortcuts)
    for (const auto& c : cases) {
        SCOPED_TRACE(shortcut.name);
        const CaseData full = solvedWith(c, shortcut, false);
        const CaseData skipped = solvedWith(c, shortcut, true);
        EXPECT_EQ(full.solverMessage.find("Solution for Xn(1) is nonconvergent") != std::string::npos,
                  c.endsAtTheTrialBound)
            << c.what;
        EXPECT_EQ(skipped.solverMessage, full.solverMessage) << c.what;
        EXPECT_EQ(skipped.trialIterations, full.trialIterations) << c.what;
        EXPECT_TRUE(sameBits(skipped.beta, full.beta)) << c.what;
        EXPECT_TRUE(sameBits(skipped.betaPrev, full.betaPrev)) << c.what;
        EXPECT_TRUE(sameBits(skipped.cdfValue, full.cdfValue)) << c.what;
        EXPECT_TRUE(sameBits(skipped.pdfValue, full.pdfValue)) << c.what;
        const std::vector<float> CaseData::*rows[] = {
            &CaseData::nominal, &CaseData::modelBias, &CaseData::modelCov, &CaseData::meanValue,
            &CaseData::scaleU,  &CaseData::shapeK,    &CaseData::muStar,   &CaseData::sigStar,
            &CaseData::alpha,   &CaseData::xStar,     &CaseData::xStarPrev};
        for (auto row : rows)
            for (int i = 1; i <= full.varCount; ++i)
                EXPECT_TRUE(sameBits((skipped.*row)[i], (full.*row)[i])) << c.what << ", variable " << i;
    }
}

}  // namespace
