#pragma once
// Starts near every stationary point of |u| on G = 0 in a ball, for
// G = sum of sign(i) * x(i)(u(i)), each x(i) a transform of one variable.
//
// At a stationary point u(i) = lambda * sign(i) * x(i)'(u(i)) for one
// multiplier lambda: every u(i) has the sign of lambda * sign(i), and
// |lambda| = a(i)(u(i)) = |u(i)| / x(i)'(u(i)) for every i. a(i) is not
// monotone (LOGNOR turns at u = 1/sigma, FRECHET in its upper tail), so one
// lambda can give a coordinate several values. The search:
//   1. tabulates each variable at u = 0, +-h, +-2h, ... out to the radius
//      (h = kBranchStep) and splits each half-line into pieces on which the
//      tabulated a(i) is strictly monotone;
//   2. for each sign of lambda and each combination of one piece per
//      variable, follows the curve u(lambda) through the common range of
//      |lambda|, each u(i) interpolated linearly in a(i) and x(i) by cubic
//      Hermite interpolation in u(i), and evaluates G at every tabulated
//      value of a(i) in that range;
//   3. gives, for each change of sign of G between two of those values, the
//      point of the curve where G's interpolant crosses 0.
// Along the combination of the pieces through u = 0 G grows strictly with
// lambda, so it holds one stationary point at most: where no variable turns
// inside the ball, or a stationary point known already lies on those pieces,
// that curve gives no start. Resolution: a turning point of a(i)
// within h of another, or two zeros of G between neighbouring tabulated
// values of |lambda|, can go unseen.
#include <vector>

#include "exactform/exactmodel.h"

namespace exactform {

constexpr double kBranchStep = 1.0 / 16;

// Points of standard normal space, one coordinate per variable, each near a
// stationary point of |u| on G = 0 with |u| <= radius, but for the one on
// the pieces through u = 0 where `known`, a stationary point found already,
// lies on them.
std::vector<std::vector<double>> branchStarts(const std::vector<Variable>& variables, double radius,
                                              const std::vector<double>& known);

}  // namespace exactform
