#pragma once
// The mean-value first-order second-moment index of one set:
//
//   fosmBeta = (mu(1) - sum over j >= 2 of s(j) * mu(j)) / sqrt(sum over j of sigma(j)^2)
//
// with mu(j) = bias(j) * Xn(j) and sigma(j) = cov(j) * mu(j). s(j) is 1 unless
// the type code is 7; then it is the sign of partialFactor(j) (-1, 0 or +1),
// and Xn(1) is first derived from the design equation. Every assignment and
// every addition is stored as a single; the operands of one assignment are
// combined in extended precision first.
#include "fosmcalc/fosmrecord.h"

namespace fosm {

// Computes record.fosmBeta from the set in record.nominal, overwriting
// nominal(1) under type code 7 and the moment rows of slots 1 .. varCount.
void computeFosmIndex(FosmRecord& record);

}  // namespace fosm
