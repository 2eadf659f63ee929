#pragma once
// Every design point the integral's rules must cover: the nearest one (the
// solve's own) first, then the farther local minima of |u| on G = 0 that the
// exact check's complete search finds within its reach. A limit state with
// a FRECHET load far out in its tail can have two, and the farther one's
// share of Pf can be a few percent.
#include <vector>

#include "exactform/exactmodel.h"

namespace beyondform {

std::vector<std::vector<double>> designPointSet(const std::vector<exactform::Variable>& variables,
                                                const std::vector<double>& nearest);

}  // namespace beyondform
