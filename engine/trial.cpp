// A trial runs iterations in cycles of at most 25. The first cycle runs at
// least 5 iterations and its result is never accepted; every later cycle
// ends when the checking points stop moving (or at its 25th iteration, with
// the checking-point message), and the trial ends when BETA has settled
// between the last two iterations or after the tenth cycle.
//
// Once the checking points and BETA settle while the last iteration stood on
// a rejected equivalent-normal update, or BETA is not finite, the result is
// no FORM solution: the trial then says so with the BETA message.
//
// The iteration is a function of its single state (beta, xStar, muStar,
// sigStar) alone, so once that state repeats exactly the outcomes of all
// later iterations are those already seen. With skipRepeatedStates the
// cycle logic then runs on the recorded outcomes, and only the iterations
// needed to reach the final state within the period are computed.
#include "engine/trial.h"

#include <array>

#include "engine/iteration.h"
#include "engine/repeatwatch.h"
#include "engine/solvermessages.h"
#include "textlayer/numbertext.h"

namespace {

constexpr int kMaxIterations = 25;
constexpr int kMinFirstCycle = 5;
constexpr int kMaxCycles = 10;
constexpr int kMostIterations = kMaxIterations * kMaxCycles;
constexpr int kFirstWatched = 10;

Text checkingPointMessage() {
    return "checking points, x*s, failed to converge after" + numberToText(kMaxIterations) + " iterations";
}

struct CycleCounter {
    int iteration = 0;
    int cycle = 0;
};

// The cycle logic after one iteration with the given outcome: true when the
// trial ends.
bool trialEnds(CycleCounter& count, const IterationOutcome& outcome, Text& message) {
    ++count.iteration;
    if (count.cycle == 0 && count.iteration < kMinFirstCycle) return false;
    if (outcome.pointsMoved) {
        if (count.iteration < kMaxIterations) return false;
        message = checkingPointMessage();
    }
    ++count.cycle;
    if (count.cycle == 1) {
        count.iteration = 0;
        message.clear();
        return false;
    }
    if (count.cycle >= kMaxCycles) {
        message += kBetaMessage;
        return true;
    }
    if (outcome.betaSettled) {
        if (!outcome.sound) message += kBetaMessage;
        return true;
    }
    count.iteration = 0;
    message.clear();
    return false;
}

// The state the next iteration starts from.
void captureState(const CaseData& data, std::vector<float>& state) {
    state.clear();
    state.push_back(data.beta);
    for (int i = 1; i <= data.varCount; ++i) {
        state.push_back(data.xStar[i]);
        state.push_back(data.muStar[i]);
        state.push_back(data.sigStar[i]);
    }
}

}  // namespace

void runTrial(CaseData& data, RepeatWatch& watch) {
    directionAndCheckingPoint(data);
    data.solverMessage.clear();
    CycleCounter count;
    std::array<IterationOutcome, kMostIterations> outcomes;
    int done = 0;
    std::vector<float> state;
    watch.restart();
    for (;;) {
        outcomes[done] = iterate(data);
        ++data.solveIterations;
        ++done;
        data.trialIterations = done;
        if (trialEnds(count, outcomes[done - 1], data.solverMessage)) return;
        // A trial that converges is over before the watch begins; a cycle
        // that began earlier is still seen, one period later.
        if (!data.skipRepeatedStates || done < kFirstWatched) continue;
        captureState(data, state);
        const int period = watch.periodOf(state);
        if (period == 0) continue;
        // Replay the period's outcomes until the trial ends, then compute
        // only the iterations that lead to the final state.
        int replayed = 0;
        do {
            outcomes[done] = outcomes[done - period];
            ++done;
            ++replayed;
        } while (!trialEnds(count, outcomes[done - 1], data.solverMessage));
        data.trialIterations = done;
        for (int j = 0; j < replayed % period; ++j) iterate(data);
        data.solveIterations += replayed % period;
        return;
    }
}
