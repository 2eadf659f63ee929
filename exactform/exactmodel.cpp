/*
 * Screens model parameters before a solve, so that one unusable variable rejects the whole list.
 */
#include "exactform/exactmodel.h"

#include <cmath>

namespace exactform {

bool isUsable(const Model& m) {
    if (!std::isfinite(m.u) || !std::isfinite(m.k) || !(m.k > 0)) return false;
    switch (m.family) {
        case Family::gamma:
        case Family::frechet:
        case Family::weibull: return m.u > 0;
        // Here u is a location, so zero and negative values are valid.
        default: return true;
    }
}

bool allUsable(const std::vector<Variable>& variables) {
    for (const Variable& v : variables)
        if (!isUsable(v.model) || !std::isfinite(v.sign)) return false;
    // An empty list passes.
    return true;
}

}  // namespace exactform
