// The FORM iteration of the Rackwitz-Fiessler method for the linear limit
// state G = sum sign(i) X(i): replace every variable by its equivalent
// normal at the checking point, then find the direction, the checking point
// and BETA in that normal space. Sums run over i = 1 .. varCount in order,
// each accumulated in a single variable one term at a time.
#include "engine/iteration.h"

#include <cmath>

#include "engine/elementary.h"
#include "engine/equivalentnormal.h"

void directionAndCheckingPoint(CaseData& data) {
    const int n = data.varCount;
    Single sum = 0;
    for (int i = 1; i <= n; ++i) {
        data.alpha[i] = toSingle(-data.sign[i] * data.sigStar[i]);
        sum = toSingle(sum + data.alpha[i] * data.alpha[i]);
    }
    const Single A = toSingle(squareRoot(sum));
    for (int i = 1; i <= n; ++i) {
        data.xStarPrev[i] = data.xStar[i];
        data.alpha[i] = toSingle(data.alpha[i] / A);
        data.xStar[i] = toSingle(data.beta * data.alpha[i] * data.sigStar[i] + data.muStar[i]);
    }
}

namespace {

// BETA of the linear limit state in the current normal space; the numerator
// is accumulated by subtracting each term from 0.
Single betaOfDirection(const CaseData& data) {
    Single numerator = 0;
    Single denominator = 0;
    for (int i = 1; i <= data.varCount; ++i) {
        numerator = toSingle(numerator - data.muStar[i] * data.sign[i]);
        denominator = toSingle(denominator + data.alpha[i] * data.sign[i] * data.sigStar[i]);
    }
    return toSingle(numerator / denominator);
}

// A not-a-number ratio counts as not moved, so it ends the iteration.
bool pointsMoved(const CaseData& data) {
    for (int i = 1; i <= data.varCount; ++i)
        if (fabsl(1 - data.xStarPrev[i] / data.xStar[i]) > kTolerance) return true;
    return false;
}

}  // namespace

IterationOutcome iterate(CaseData& data) {
    bool rejected = false;
    for (data.varIndex = 1; data.varIndex <= data.varCount; data.varIndex = toSingle(data.varIndex + 1)) {
        // Each variable's cdf and pdf are overwritten by the next variable's:
        // only those of the last one are left.
        updateEquivalentNormal(data, data.varIndex >= data.varCount);
        rejected = rejected || data.updateRejected;
    }
    directionAndCheckingPoint(data);
    data.betaPrev = data.beta;
    data.beta = betaOfDirection(data);
    IterationOutcome outcome;
    outcome.pointsMoved = pointsMoved(data);
    outcome.betaSettled = !(fabsl(1 - data.betaPrev / data.beta) >= kTolerance);
    outcome.sound = std::isfinite(data.beta) && !rejected;
    return outcome;
}
