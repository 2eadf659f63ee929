// Skipping ahead once the single-precision state repeats changes nothing:
// every row, the message and the counted iterations are those of the full
// computation, for sets that end at the iteration or trial bounds and for
// sets that converge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "enginecase.h"

namespace {

// One set to solve with and without the skip, and whether its search for Xn(1) must fail to
// converge.
struct SkipCase {
    const char* what;
    int mode;
    float targetBeta;
    std::vector<VariableLine> variables;
    // Compared only with the presence of the nonconvergence text in the full run's message.
    bool endsAtTheTrialBound;
};

// Starts from a new record each time and sets the flag before fitting and solving, so the two runs
// differ in nothing but the skip.
CaseData solvedWithSkip(const SkipCase& c, bool skip) {
    CaseData data;
    fillCase(data, c.mode, c.variables, c.targetBeta);
    data.skipRepeatedStates = skip;
    fitAllDistributions(data);
    solveReliability(data);
    return data;
}

// Compares the stored bytes, so 0 and -0 differ while a not-a-number equals one with the same
// bits; == would give the opposite answer in both cases.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The run without the skip is the reference: its ending is checked against the row first, then the
// other run must reproduce its message, count and values.
TEST(SkipRepeatedStates, ResultsAsWithoutTheSkip) {
    const SkipCase cases[] = {
        {"DESIGN at the trial bound, oscillating trials", kDesignMode, 4.06969166f,
         {{kLognormal, 1.183f, 0.345f, 1, 1.783f}, {kGamma, 0.892f, 0.101f, -1, 0.633f},
          {kWeibull, 1.18f, 0.397f, -1, 0.593f}, {kLognormal, 1.016f, 0.075f, -1, 0.865f}},
         true},
        {"DESIGN at the trial bound, drifting checking points", kDesignMode, 3.70394087f,
         {{kGamma, 0.979f, 0.12f, 1, 3.676f}, {kNormal, 0.951f, 0.249f, -1, 0.638f}},
         true},
        {"DESIGN with nominal resistance 0", kDesignMode, 3.5f,
         {{kLognormal, 1.1f, 0.1f, 1, 0}, {kNormal, 1.05f, 0.1f, -1, 0.3f}, {kGumbel, 1, 0.25f, -1, 0.7f}},
         true},
        {"ANALYSIS, ten cycles of 25 iterations", kAnalysisMode, 3,
         {{kWeibull, 0.989f, 0.119f, 1, 3.228f}, {kNormal, 0.877f, 0.398f, -1, 0.564f}},
         false},
        {"DESIGN that converges", kDesignMode, 3.5f,
         {{kLognormal, 1.1f, 0.1f, 1, 1}, {kNormal, 1.05f, 0.1f, -1, 0.3f}, {kGumbel, 1, 0.25f, -1, 0.7f}},
         false},
    };
    for (const auto& c : cases) {
        const CaseData full = solvedWithSkip(c, false);
        const CaseData skipped = solvedWithSkip(c, true);
        // Guards the table itself: a set that began or ceased to converge would no longer test the
        // path it was chosen for.
        EXPECT_EQ(full.solverMessage.find("Solution for Xn(1) is nonconvergent") != std::string::npos,
                  c.endsAtTheTrialBound)
            << c.what;
        EXPECT_EQ(skipped.solverMessage, full.solverMessage) << c.what;
        // The skip must add the iterations it leaves out, or this count would fall short.
        EXPECT_EQ(skipped.trialIterations, full.trialIterations) << c.what;
        EXPECT_TRUE(sameBits(skipped.beta, full.beta)) << c.what;
        EXPECT_TRUE(sameBits(skipped.betaPrev, full.betaPrev)) << c.what;
        EXPECT_TRUE(sameBits(skipped.cdfValue, full.cdfValue)) << c.what;
        EXPECT_TRUE(sameBits(skipped.pdfValue, full.pdfValue)) << c.what;
        // The rows holding one value per variable; a new row of the record is checked only once it
        // is added here.
        const std::vector<float> CaseData::*rows[] = {
            &CaseData::nominal, &CaseData::modelBias, &CaseData::modelCov, &CaseData::meanValue,
            &CaseData::scaleU,  &CaseData::shapeK,    &CaseData::muStar,   &CaseData::sigStar,
            &CaseData::alpha,   &CaseData::xStar,     &CaseData::xStarPrev};
        // Slots run from 1 to varCount, and slot 0 belongs to no variable.
        for (auto row : rows)
            for (int i = 1; i <= full.varCount; ++i)
                EXPECT_TRUE(sameBits((skipped.*row)[i], (full.*row)[i])) << c.what << ", variable " << i;
    }
}

}  // namespace
