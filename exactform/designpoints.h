#pragma once
// The design points of G = sum of sign(i) * X(i): the local minima of |u| on
// G = 0 in standard normal space, found by a complete search rather than by
// where one solve happens to stop.
//
// Every solve starts by one rule: at the warm start where the caller has one
// (a design point of a neighbouring problem), else at the variables' means,
// and at the means again where the solve from the warm start fails. That
// solve's design point, at distance B from the origin, bounds the search: no
// nearer point of the surface lies outside the ball of radius B. The
// stationary points of |u| on G = 0 in the ball (or a wider one, below) are
// then found by the tabulated search of branchsearch.h (steps of 1/16 in u),
// each polished by the solve started from it, and kept where it is a local
// minimum: the Hessian of the Lagrangian positive definite on the surface's
// tangent plane. A start is thus only a speed-up: it never chooses the
// branch. Two points within 1e-6 of |u| (or of 1) of each other are one.
#include <vector>

#include "exactform/exactmodel.h"
#include "exactform/formsolve.h"

namespace exactform {

// The nearest design point, from warmStart (empty: from the means). A result
// whose status is not ok where the solve finds no point of the surface.
FormResult nearestDesignPoint(const std::vector<Variable>& variables, const std::vector<double>& warmStart = {});

// Every design point within kDesignPointReach of the nearest one's |BETA|,
// nearest first, each a local minimum of |u| on G = 0 with the fields of a
// solve's result; where no point of the surface is found, one result whose
// status says why (never ok).
constexpr double kDesignPointReach = 3;
std::vector<FormResult> designPoints(const std::vector<Variable>& variables);

}  // namespace exactform
