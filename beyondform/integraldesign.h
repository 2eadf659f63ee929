#pragma once
// DESIGN on the integrated index: the nominal resistance Xn(1) whose
// BETA_integral = -Phi^-1(Pf) equals the target. Variable 1 is refitted for
// every trial Xn(1) as the exact check refits it; each trial finds the
// nearest design point (warm-started from the last trial's) and integrates
// over every design point found (the index grows with the resistance).
//
// From the exact FORM root x0 a bracket is grown by factors of 1.05 towards
// the target (the two indexes differ by a few tenths at most in
// engineering ranges), at most 12 times; TOMS 748 then finds the root inside
// to about 1e-10 relative, the whole search at most 30 integrals. The status
// says how a search without a root ended: no-root where the grown bracket
// holds no sign change, no-convergence where the integrals ran out or one
// trial's index is not a number, or the trial solve's own status.
#include <vector>

#include "exactform/exactmodel.h"
#include "exactform/exactstatus.h"
#include "exactform/resistancefit.h"

namespace beyondform {

struct IntegralDesign {
    exactform::Status status = exactform::Status::noRoot;
    double nominal = 0;  // the root where status is ok, not-a-number otherwise
};

// variables: the terms of G, variable 1 first; startU the design point at x0.
IntegralDesign designOnIntegral(std::vector<exactform::Variable> variables, const exactform::ResistanceFit& fit,
                                double target, double x0, const std::vector<double>& startU);

}  // namespace beyondform
