#pragma once
// The FORM iteration and the pieces of a trial that the solver shares.
#include "caseinput/casedata.h"
#include "textlayer/extended.h"

// The convergence tolerance of every test, the single 1e-5.
constexpr Single kTolerance = 1e-5f;

// alpha(i) = -sign(i) sig*(i) normalised to a unit vector, and the checking
// point xStar(i) = beta alpha(i) sig*(i) + mu*(i); the previous checking
// point is kept in xStarPrev.
void directionAndCheckingPoint(CaseData& data);

// What one iteration tells the cycle logic of its trial.
struct IterationOutcome {
    bool pointsMoved;   // some checking point moved by more than the tolerance
    bool betaSettled;   // BETA moved by less than the tolerance (or is not a number)
    bool sound;         // BETA finite and no equivalent-normal update rejected
};

// One iteration: the equivalent normals at the current checking points, the
// new direction and checking points (with the BETA before), then the new
// BETA. A function of beta, xStar, muStar and sigStar alone.
IterationOutcome iterate(CaseData& data);
