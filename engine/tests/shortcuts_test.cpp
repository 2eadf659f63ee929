// The solver's shortcuts change nothing: skipping ahead once the
// single-precision state repeats, and skipping the gamma model's cdf and pdf
// where both are surely clamped. Every row, the message and the counted
// iterations and trials are those of the full computation, for sets that end
// at the iteration bound, DESIGN searches that stall or run to the trial
// bound, and sets that converge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/tests/enginecase.h"

namespace {

// How a set's search ends.
enum class SearchEnd { none, stalls, atTheTrialBound };

// One set to solve twice, with the way its search must end. The end is checked on the full run, so
// a row that drifts into another regime after an engine change fails instead of quietly no longer
// exercising its path.
struct SkipCase {
    const char* what;
    int mode;
    float targetBeta;
    std::vector<EngineVariable> variables;
    // With none the message must lack the nonconvergence text. The other two both require it and
    // are told apart by the number of trials run.
    SearchEnd end;
};

// A switch of the case record, held as a pointer to member so that one loop can turn either
// shortcut on or off. The name serves only the failure trace.
struct Shortcut {
    const char* name;
    bool CaseData::*enabled;
};

// Each call builds a fresh record, so nothing carries over from the run it is compared with. The
// flag is set before fitting and solving so that it holds for both steps, and the other shortcut
// keeps the record's default.
CaseData solvedWith(const SkipCase& c, const Shortcut& shortcut, bool enabled) {
    CaseData data;
    fillCase(data, c.mode, c.variables, c.targetBeta);
    data.*shortcut.enabled = enabled;
    fitAllDistributions(data);
    solveReliability(data);
    return data;
}

// Solves each set with one shortcut off and then on, checks that the full run ends as the row
// says, and then compares the two records field by field.
TEST(SolverShortcuts, ResultsAsWithoutThem) {
    const SkipCase cases[] = {
        {"DESIGN that stalls after oscillating trials", kDesign, 4.06969166f,
         {{kLognormal, 1.183f, 0.345f, 1, 1.783f}, {kGamma, 0.892f, 0.101f, -1, 0.633f},
          {kWeibull, 1.18f, 0.397f, -1, 0.593f}, {kLognormal, 1.016f, 0.075f, -1, 0.865f}},
         SearchEnd::stalls},
        {"DESIGN that stalls, drifting checking points", kDesign, 3.70394087f,
         {{kGamma, 0.979f, 0.12f, 1, 3.676f}, {kNormal, 0.951f, 0.249f, -1, 0.638f}},
         SearchEnd::stalls},
        {"DESIGN with nominal resistance 0", kDesign, 3.5f,
         {{kLognormal, 1.1f, 0.1f, 1, 0}, {kNormal, 1.05f, 0.1f, -1, 0.3f}, {kGumbel, 1, 0.25f, -1, 0.7f}},
         SearchEnd::stalls},
        {"ANALYSIS, ten cycles of 25 iterations", kAnalysis, 3,
         {{kWeibull, 0.989f, 0.119f, 1, 3.228f}, {kNormal, 0.877f, 0.398f, -1, 0.564f}},
         SearchEnd::none},
        {"DESIGN that stalls, a gamma load in its lower tail", kDesign, 4.72f,
         {{kWeibull, 1.051f, 0.059f, 1, 2.578f}, {kNormal, 1.04f, 0.114f, -1, 1.326f},
          {kGamma, 0.961f, 0.232f, -1, 0.418f}},
         SearchEnd::stalls},
        {"DESIGN that stalls, two gamma loads", kDesign, 4.91f,
         {{kWeibull, 1.131f, 0.12f, 1, 3.282f}, {kGamma, 1.006f, 0.09f, -1, 0.576f},
          {kGamma, 1.043f, 0.165f, -1, 1.07f}, {kGumbel, 0.811f, 0.348f, -1, 0.783f}},
         SearchEnd::stalls},
        {"ANALYSIS with gamma variables", kAnalysis, 3,
         {{kGamma, 1.1f, 0.1f, 1, 3.1f}, {kGamma, 1.0f, 0.2f, -1, 0.8f}, {kNormal, 1.0f, 0.1f, -1, 0.5f}},
         SearchEnd::none},
        {"DESIGN that converges", kDesign, 3.5f,
         {{kLognormal, 1.1f, 0.1f, 1, 1}, {kNormal, 1.05f, 0.1f, -1, 0.3f}, {kGumbel, 1, 0.25f, -1, 0.7f}},
         SearchEnd::none},
        {"DESIGN at the trial bound, GAMMA and GUMBEL", kDesign, 5.73f,
         {{kGamma, 1.035f, 0.062f, 1, 1.05f}, {kGumbel, 0.879f, 0.279f, -1, 0.935f}},
         SearchEnd::atTheTrialBound},
        {"DESIGN at the trial bound, two gamma variables and the checking-point message", kDesign, 5.99f,
         {{kGamma, 1.109f, 0.107f, 1, 1.279f}, {kGamma, 1.008f, 0.079f, -1, 0.935f}},
         SearchEnd::atTheTrialBound},
        {"DESIGN at the trial bound, four variables", kDesign, 4.61f,
         {{kGamma, 1.166f, 0.125f, 1, 5.744f}, {kFrechet, 0.918f, 0.273f, -1, 0.502f},
          {kFrechet, 0.999f, 0.288f, -1, 0.382f}, {kGamma, 1.033f, 0.149f, -1, 1.232f}},
         SearchEnd::atTheTrialBound},
    };
    // The shortcuts are switched one at a time. The other has the same setting in both runs, so a
    // difference can be put down to the one named.
    const Shortcut shortcuts[] = {{"repeated states", &CaseData::skipRepeatedStates},
                                  {"clamped gamma tails", &CaseData::skipClampedTails}};
    for (const auto& shortcut : shortcuts)
    for (const auto& c : cases) {
        SCOPED_TRACE(shortcut.name);
        const CaseData full = solvedWith(c, shortcut, false);
        const CaseData skipped = solvedWith(c, shortcut, true);
        // The text is searched for within the message, since a set may report something else as
        // well, as the row with the checking-point message does.
        EXPECT_EQ(full.solverMessage.find("Solution for Xn(1) is nonconvergent") != std::string::npos,
                  c.end != SearchEnd::none)
            << c.what;
        // Comparing two truth values works both ways: a set marked as stalling fails if it runs
        // exactly 200 trials, and one marked as reaching the bound fails on any other count.
        if (c.end != SearchEnd::none) {
            EXPECT_EQ(full.trialsRun == 200, c.end == SearchEnd::atTheTrialBound) << c.what;
        }
        EXPECT_EQ(skipped.solverMessage, full.solverMessage) << c.what;
        // Iterations that are jumped over still have to be counted, so both counters must match
        // the full run's.
        EXPECT_EQ(skipped.trialIterations, full.trialIterations) << c.what;
        EXPECT_EQ(skipped.trialsRun, full.trialsRun) << c.what;
        // Comparing bits is stricter than ==, which would accept 0 for -0 and would reject two
        // identical not-a-numbers.
        EXPECT_TRUE(sameBits(skipped.beta, full.beta)) << c.what;
        EXPECT_TRUE(sameBits(skipped.betaPrev, full.betaPrev)) << c.what;
        EXPECT_TRUE(sameBits(skipped.cdfValue, full.cdfValue)) << c.what;
        EXPECT_TRUE(sameBits(skipped.pdfValue, full.pdfValue)) << c.what;
        // Pointers to the per-variable rows of the record. A row that is not listed here is not
        // compared.
        const std::vector<Single> CaseData::*rows[] = {
            &CaseData::nominal, &CaseData::modelBias, &CaseData::modelCov, &CaseData::meanValue,
            &CaseData::scaleU,  &CaseData::shapeK,    &CaseData::muStar,   &CaseData::sigStar,
            &CaseData::alpha,   &CaseData::xStar,     &CaseData::xStarPrev};
        // Variables are numbered from 1, as fillCase stores them, so slot 0 is left out.
        for (auto row : rows)
            for (int i = 1; i <= full.varCount; ++i)
                EXPECT_TRUE(sameBits((skipped.*row)[i], (full.*row)[i])) << c.what << ", variable " << i;
    }
}

}  // namespace
