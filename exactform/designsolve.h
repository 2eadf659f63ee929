#pragma once
// DESIGN: the nominal resistance Xn(1) whose exact FORM index equals the
// target. Variable 1 is refitted for every trial Xn(1); the others keep
// their models. From x0 a bracket is grown by factors of 2 towards the target
// (at most 60 times), then TOMS 748 finds the root inside it.
#include <vector>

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

// The index with variable 1 refitted for the nominal value xn; variables[0]
// is overwritten with that model.
FormResult solveAtNominal(std::vector<Variable>& variables, const ResistanceFit& fit, double xn);

DesignResult solveDesign(std::vector<Variable> variables, const ResistanceFit& fit, double target, double x0);

}  // namespace exactform
