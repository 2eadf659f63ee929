// The DESIGN search ends once it has stalled: when the next Xn(1) would be,
// to the bit, that of the trial just run. The stalled set ends there with the
// search's message, before the trial bound, and keeps the rows of its last
// trial. The search is also run here by hand, trial by trial with the
// engine's own trial, to find where it stalls and what the rows are then.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/repeatwatch.h"
#include "engine/tests/enginecase.h"
#include "engine/trial.h"

namespace {

const std::string kSearchMessage = "Solution for Xn(1) is nonconvergent";
constexpr int kTrialBound = 200;

struct SearchCase {
    const char* what;
    float targetBeta;
    std::vector<EngineVariable> variables;
    std::string message;
};

// The search by hand. Its first trial is that of an ANALYSIS solve (which
// starts from the mean-value index); every later one starts from the state
// the trial before left, with variable 1's model rebuilt for the new Xn(1).
// Stops at the first trial whose next Xn(1) is its own, then sets the first
// checking point with the final BETA; gives the number of trials run.
int searchByHand(const SearchCase& c, CaseData& data) {
    fillCase(data, kAnalysis, c.variables, c.targetBeta);
    fitAllDistributions(data);
    solveReliability(data);
    data.mode = kDesign;
    bool aboveFound = false, belowFound = false;
    float nominalHigh = 0, nominalLow = 0;
    RepeatWatch watch;
    for (int trial = 1; trial < kTrialBound; ++trial) {
        if (trial > 1) runTrial(data, watch);
        EXPECT_FALSE(std::fabs(1 - static_cast<extended>(data.beta) / c.targetBeta) < 1e-5f) << "target met";
        if (data.beta > c.targetBeta) aboveFound = true, nominalHigh = data.nominal[1];
        if (data.beta < c.targetBeta) belowFound = true, nominalLow = data.nominal[1];
        float next = aboveFound && belowFound ? (static_cast<extended>(nominalLow) + nominalHigh) / 2
                     : belowFound             ? 1.1f * static_cast<extended>(nominalLow)
                                              : 0.9f * static_cast<extended>(nominalHigh);
        if (sameBits(next, data.nominal[1])) {
            data.xStar[1] = toSingle(static_cast<extended>(data.beta) * data.alpha[1] * data.sigStar[1] + data.muStar[1]);
            return trial;
        }
        data.nominal[1] = next;
        data.varIndex = 1;
        fitDistribution(data);
    }
    return kTrialBound;
}

TEST(DesignSearch, EndsWithTheRowsOfItsLastTrialOnceItHasStalled) {
    const SearchCase cases[] = {
        {"NORMAL resistance, GAMMA load", 1.8f,
         {{kNormal, 1.105f, 0.074f, 1, 2.586f}, {kGamma, 1.048f, 0.115f, -1, 1.369f}},
         kSearchMessage},
        {"two GAMMA variables, the last trial without a FORM solution", 4.86f,
         {{kGamma, 1.117f, 0.08f, 1, 0.39f}, {kGamma, 0.944f, 0.211f, -1, 0.326f}},
         "checking points, x*s, failed to converge after 25 iterations"
         "Solution for BETA is nonconvergent" + kSearchMessage},
        {"nominal resistance 0 stays 0", 3.5f,
         {{kLognormal, 1.1f, 0.1f, 1, 0}, {kNormal, 1.05f, 0.1f, -1, 0.3f}, {kGumbel, 1, 0.25f, -1, 0.7f}},
         "Solution for BETA is nonconvergent" + kSearchMessage},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        CaseData solved;
        fillCase(solved, kDesign, c.variables, c.targetBeta);
        fitAllDistributions(solved);
        solveReliability(solved);
        CaseData byHand;
        const int trials = searchByHand(c, byHand);
        EXPECT_LT(trials, kTrialBound);
        EXPECT_EQ(solved.trialsRun, trials);
        EXPECT_EQ(solved.solverMessage, c.message);
        EXPECT_EQ(byHand.solverMessage + kSearchMessage, c.message);
        EXPECT_TRUE(sameBits(solved.beta, byHand.beta));
        const std::vector<Single> CaseData::*rows[] = {
            &CaseData::nominal, &CaseData::modelBias, &CaseData::meanValue, &CaseData::scaleU,
            &CaseData::shapeK,  &CaseData::muStar,    &CaseData::sigStar,   &CaseData::alpha,
            &CaseData::xStar,   &CaseData::xStarPrev};
        for (auto row : rows)
            for (int i = 1; i <= solved.varCount; ++i)
                EXPECT_TRUE(sameBits((solved.*row)[i], (byHand.*row)[i])) << "variable " << i;
    }
}

}  // namespace
