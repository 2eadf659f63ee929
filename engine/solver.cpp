// solveReliability: the first-order reliability index BETA of the set's
// linear limit state, from the mean-value index as the starting BETA. In
// ANALYSIS mode one trial; in DESIGN mode a search over the nominal
// resistance Xn(1) until BETA is within the tolerance of the target: Xn(1)
// is raised by 10 % per trial while BETA stays below the target and lowered
// by 10 % while it stays above, then the bracket is halved. Every trial
// starts from the BETA and equivalent normals the previous one left, only
// variable 1's model being rebuilt for its new nominal value.
//
// The search can fail to meet its target (a nominal resistance of 0 stays 0,
// a bracket of adjacent single values stops moving, trials can cycle), so it
// ends after kMaxTrials trials with that trial's values and a message. It
// ends so, with the same message, as soon as it has stalled: when the next
// Xn(1) would be, to the bit, that of the trial just run (the bracket's ends
// are adjacent singles, or the halving has closed on a jump of BETA), every
// further trial would only run that Xn(1) again. A stalled search keeps the
// values of its last trial; variable 1's model is not rebuilt.
//
// A trial is a function of the search state alone (BETA, the equivalent
// normals, Xn(1) and the bracket); once that state repeats, the trials that
// follow repeat too and none meets the target, so with skipRepeatedStates
// the search jumps ahead by whole periods towards the last trial.
#include <cmath>
#include <vector>

#include "engine/elementary.h"
#include "engine/engine.h"
#include "engine/iteration.h"
#include "engine/repeatwatch.h"
#include "engine/solvermessages.h"
#include "engine/trial.h"

namespace {

constexpr int kMaxTrials = 200;
constexpr int kFirstWatched = 25;

// The mean-value index of G from the means and standard deviations.
Single startingBeta(const CaseData& data) {
    Single meanSum = 0;
    Single varianceSum = 0;
    for (int i = 1; i <= data.varCount; ++i) {
        meanSum = toSingle(meanSum + data.muStar[i] * data.sign[i]);
        varianceSum = toSingle(varianceSum + data.sigStar[i] * data.sigStar[i]);
    }
    return toSingle(meanSum / squareRoot(varianceSum));
}

struct Bracket {
    bool aboveFound = false;
    bool belowFound = false;
    Single nominalHigh = 0;
    Single nominalLow = 0;

    // Records the trial's side of the target and gives the next Xn(1).
    Single next(Single beta, Single target, Single nominal) {
        if (beta > target) {
            aboveFound = true;
            nominalHigh = nominal;
        }
        if (beta < target) {
            belowFound = true;
            nominalLow = nominal;
        }
        if (aboveFound && belowFound) return toSingle((nominalLow + nominalHigh) / 2);
        if (belowFound) return toSingle(1.1f * nominalLow);
        return toSingle(0.9f * nominalHigh);
    }
};

// The state the next trial starts from.
void captureSearchState(const CaseData& data, const Bracket& bracket, std::vector<float>& state) {
    state.clear();
    state.push_back(data.beta);
    state.push_back(data.nominal[1]);
    state.push_back(bracket.aboveFound ? 1.0f : 0.0f);
    state.push_back(bracket.belowFound ? 1.0f : 0.0f);
    state.push_back(bracket.nominalHigh);
    state.push_back(bracket.nominalLow);
    for (int i = 1; i <= data.varCount; ++i) {
        state.push_back(data.muStar[i]);
        state.push_back(data.sigStar[i]);
    }
}

bool targetMet(const CaseData& data) {
    return !(fabsl(1 - data.beta / data.targetBeta) >= kTolerance);
}

}  // namespace

void solveReliability(CaseData& data) {
    data.ensureSlots(data.varCount);
    data.beta = startingBeta(data);
    data.solveIterations = 0;
    Bracket bracket;
    std::vector<float> state;
    RepeatWatch trialWatch;
    RepeatWatch searchWatch;
    for (int trial = 1;; ++trial) {
        runTrial(data, trialWatch);
        data.trialsRun = trial;
        if (data.mode == kAnalysis || targetMet(data)) break;
        if (trial >= kMaxTrials) {
            data.solverMessage += kSearchMessage;
            break;
        }
        const Single next = bracket.next(data.beta, data.targetBeta, data.nominal[1]);
        if (sameBits(next, data.nominal[1])) {
            data.solverMessage += kSearchMessage;
            break;
        }
        data.nominal[1] = next;
        data.varIndex = 1;
        fitDistribution(data);
        // A search that converges is over before the watch begins.
        if (!data.skipRepeatedStates || trial < kFirstWatched) continue;
        captureSearchState(data, bracket, state);
        const int period = searchWatch.periodOf(state);
        if (period > 0) trial += period * ((kMaxTrials - trial - 1) / period);
    }
    data.xStar[1] = toSingle(data.beta * data.alpha[1] * data.sigStar[1] + data.muStar[1]);
}
