#pragma once
// Second-order probabilities at a design point of G = sum of sign(i) * X(i).
// In standard normal space G is a sum of functions of one variable each, so
// its Hessian is diagonal, H(i,i) = sign(i) * d2x(i)/du(i)2 at u*. The main
// curvatures are the eigenvalues of H projected on the tangent plane of the
// surface at u* (an orthonormal basis of the plane, not the full space with
// one eigenvalue dropped) and divided by |grad G|; a positive curvature bends
// the surface away from the origin. From them:
//   Breitung  Phi(-BETA) prod (1 + BETA k)^-1/2
//   Tvedt     Breitung's term plus his second and third terms, the third
//             with the real part of prod (1 + (BETA + i) k)^-1/2.
// Phi(-BETA) comes from erfc, so that the difference BETA Phi(-BETA) -
// phi(BETA) in Tvedt's terms keeps its digits far out. A design point with
// BETA < 0 is taken on the complement: the surface of -G, whose index is
// -BETA and whose curvatures change sign, and Pf is 1 minus its probability.
#include <string>
#include <vector>

#include "exactform/exactmodel.h"

namespace beyondform {

enum class SormStatus {
    ok,
    noDesignPoint,    // no design point to expand about
    strongCurvature,  // 1 + BETA k <= 0 (Tvedt: also 1 + (BETA + 1) k): the expansion has no value
};

// "ok", "no-design-point", "strong-curvature".
const char* sormStatusText(SormStatus status);

struct SormResult {
    SormStatus status = SormStatus::noDesignPoint;
    std::vector<double> curvatures;  // n - 1 of them, ascending; empty for one variable
    double pfBreitung = 0;           // not-a-number where status is not ok
    double pfTvedt = 0;
    // 1 - pf of each, formed on the side expanded, so that the smaller of a
    // probability and its complement keeps its digits.
    double complementBreitung = 0;
    double complementTvedt = 0;
};

// The main curvatures at the design point u (one coordinate per variable),
// in the sign of G as given.
std::vector<double> mainCurvatures(const std::vector<exactform::Variable>& variables, const std::vector<double>& u);

// SORM at the design point u of index beta (signed, as the FORM solve gives
// it). One variable: no curvature, and both probabilities are Phi(-BETA).
SormResult sormAt(const std::vector<exactform::Variable>& variables, const std::vector<double>& u, double beta);

}  // namespace beyondform
