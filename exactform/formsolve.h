#pragma once
// The first-order reliability index of G = sum of sign(i) * X(i) by the
// improved HL-RF method (Zhang and Der Kiureghian, 1995): HL-RF steps in
// standard normal space, each shortened by an Armijo line search on the merit
// function m(u) = |u|^2 / 2 + c |G(u)| with c > |u| / |grad G|, for which the
// HL-RF direction always descends. Where the Hessian of the Lagrangian is
// positive definite (G's own Hessian is diagonal, each term having one
// variable) a Newton step on the optimality conditions takes the HL-RF
// step's place, under the same line search, so that curved surfaces do not
// take hundreds of iterations. It starts at the variables' means and has
// converged once the full HL-RF step changes |u| by at most 1e-10 of |u| and
// the point lies within 1e-10 of |u| of the surface G = 0 (|G| / |grad G|);
// near the origin both are taken of 1 instead. At most 200 iterations of at
// most 31 trial steps each.
#include <vector>

#include "exactform/exactmodel.h"
#include "exactform/exactstatus.h"

namespace exactform {

struct FormResult {
    Status status = Status::noConvergence;
    double beta = 0;        // signed: negative where the origin lies in the failure domain
    std::vector<double> u;  // the design point in standard normal space
    std::vector<double> x;  // and in the variables' own space
    int iterations = 0;
};

FormResult solveForm(const std::vector<Variable>& variables);

}  // namespace exactform
