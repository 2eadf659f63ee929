#pragma once
// The first-order reliability index of G = sum of sign(i) * X(i) by the
// improved HL-RF method (Zhang and Der Kiureghian, 1995): HL-RF steps in
// standard normal space, each shortened by an Armijo line search on the merit
// function m(u) = |u|^2 / 2 + c |G(u)| with c > |u| / |grad G|, for which the
// HL-RF direction always descends. Where the Hessian of the Lagrangian is
// positive definite on the surface's tangent plane (G's own Hessian is
// diagonal, each term having one variable) a Newton step on the optimality
// conditions takes the HL-RF step's place, under the same line search, so
// that curved surfaces do not take hundreds of iterations. It starts at a
// given point of standard normal space, or at the variables' means, and has
// converged once the full HL-RF step changes |u| by at most 1e-10 of |u|, the
// point lies within 1e-10 of |u| of the surface G = 0 (|G| / |grad G|), and
// the part of u across grad G is at most 1e-8 of |u| (u lies along the
// gradient, as at a minimum of |u| on the surface); near the origin all are
// taken of 1 instead. BETA is the signed distance of the linearised surface
// from the origin. At most 200 iterations of at most 31 trial steps each.
#include <vector>

#include "exactform/exactmodel.h"
#include "exactform/exactstatus.h"

namespace exactform {

// The solve's outcome. The vectors hold one entry per variable, in the
// variables' order, where status is ok, and are empty otherwise.
struct FormResult {
    Status status = Status::noConvergence;
    double beta = 0;        // signed: negative where the origin lies in the failure domain
    std::vector<double> u;  // u*, the design point in standard normal space
    std::vector<double> x;  // x*, the design point in the variables' own space
    // dx(i)/du(i) at u*: the diagonal of the transform's Jacobian (the
    // transform maps each variable on its own, so the rest of it is 0).
    std::vector<double> slope;
    // dG/du(i) at u*, sign(i) * slope(i): the gradient of G in standard normal space.
    std::vector<double> gradient;
    int iterations = 0;
};

// A limit state whose terms are all added and never negative (no load, a
// resistance of a positive family) cannot fail: no-failure, without an index.
// startU: where the iteration starts, a point of standard normal space with
// one coordinate per variable (a warm start, such as a neighbouring
// problem's u*). Empty, of another size or not finite: at the means.
FormResult solveForm(const std::vector<Variable>& variables, const std::vector<double>& startU = {});

// The direction cosines at the design point, alpha(i) = -dG/du(i) / |grad G|:
// negative for a variable that G grows with (the resistance), positive for a
// load. Empty where the result has no gradient.
std::vector<double> directionCosines(const FormResult& result);

}  // namespace exactform
