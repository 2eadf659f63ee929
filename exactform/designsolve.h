#pragma once
// DESIGN: the nominal resistance Xn(1) whose exact FORM index equals the
// target. Variable 1 is refitted for every trial Xn(1); the others keep
// their models.
//
// A limit state can have more than one design point (a heavy-tailed load far
// out in its tail against a resistance that can also fall far), and a solve
// from one start can jump from one to the other as Xn(1) grows: BETA of that
// solve then jumps too, and a root search takes the jump for a root. So every
// trial takes the nearest design point (nearestDesignPoint), warm-started from
// the design point of the trial of the nearest Xn(1) solved so far, which
// only saves iterations; BETA of the nearest design point grows steadily with
// Xn(1).
//
// From x0 (best a sound estimate, such as the mean-value FOSM design value) a
// bracket is grown by factors of 2 towards the target, at most 60 times. A
// trial whose solve does not converge while the medians lie in the failure
// domain counts as below a positive target (and one with the medians in the
// safe domain as above a negative one): far from the root the index can
// leave the range where the normal cdf is a double. TOMS 748 then finds the
// root inside the bracket, and one more solve there must give the target
// within 1e-6, else no-root.
#include <vector>

#include "exactform/exactmodel.h"
#include "exactform/exactstatus.h"
#include "exactform/formsolve.h"
#include "exactform/resistancefit.h"

namespace exactform {

struct DesignResult {
    Status status = Status::noRoot;
    double nominal = 0;  // the root Xn(1) where status is ok
    Model resistance;    // variable 1 refitted at the root
    FormResult form;     // the solve at the root, whose index is the target where status is ok
};

DesignResult solveDesign(std::vector<Variable> variables, const ResistanceFit& fit, double target, double x0);

// The mean-value FOSM design value: the Xn(1) at which (m - loadMean) /
// sqrt(s^2 + loadSd^2) = target for the resistance's mean m and standard
// deviation s = C.O.V. * m, with loadMean and loadSd the mean and standard
// deviation of what the resistance must carry. Not-a-number where the index
// cannot reach the target (target * C.O.V. >= 1) or there is no such value.
double fosmDesignValue(const ResistanceFit& fit, double loadMean, double loadSd, double target);

}  // namespace exactform
