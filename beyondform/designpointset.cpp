/*
 * Gathers the caller's point and the usable results of the exact search into one list, dropping
 * repeats.
 */
#include "beyondform/designpointset.h"

#include <algorithm>
#include <cmath>

#include "exactform/designpoints.h"

namespace beyondform {

namespace {

// Two points this near, relative to |u| (or to 1), are one.
constexpr double kSamePoint = 1e-6;

// The tolerance scales with the length of a but not below 1: for |a| = 4 the points may lie 4e-6
// apart, for |a| = 0.5 still 1e-6.
bool samePoint(const std::vector<double>& a, const std::vector<double>& b) {
    double apart = 0;
    double size = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        apart += (a[i] - b[i]) * (a[i] - b[i]);
        size += a[i] * a[i];
    }
    return std::sqrt(apart) <= kSamePoint * std::max(std::sqrt(size), 1.0);
}

}  // namespace

std::vector<std::vector<double>> designPointSet(const std::vector<exactform::Variable>& variables,
                                                const std::vector<double>& nearest) {
    std::vector<std::vector<double>> points{nearest};
    for (const exactform::FormResult& found : exactform::designPoints(variables)) {
        // The size test must come before samePoint, which indexes both vectors by the length of
        // the first.
        if (found.status != exactform::Status::ok || found.u.size() != nearest.size()) continue;
        const bool known = std::any_of(points.begin(), points.end(),
                                       [&](const std::vector<double>& p) { return samePoint(p, found.u); });
        if (!known) points.push_back(found.u);
    }
    return points;
}

}  // namespace beyondform
