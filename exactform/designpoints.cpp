#include "exactform/designpoints.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "exactform/branchsearch.h"
#include "exactform/transforms.h"

namespace exactform {

namespace {

constexpr double kSamePoint = 1e-6;

double norm(const std::vector<double>& u) {
    double sum = 0;
    for (const double z : u) sum += z * z;
    return std::sqrt(sum);
}

bool samePoint(const FormResult& a, const FormResult& b) {
    double apart = 0;
    for (std::size_t i = 0; i < a.u.size(); ++i) apart += (a.u[i] - b.u[i]) * (a.u[i] - b.u[i]);
    return std::sqrt(apart) <= kSamePoint * std::max(norm(a.u), 1.0);
}

// Whether |u| on G = 0 is at a local minimum at u (or, at a point near a
// stationary one, at one nearby): the Hessian of the Lagrangian, D = I +
// lambda diag(Hessian of G) with lambda = -(u . grad G) / |grad G|^2,
// positive definite on the tangent plane: every entry positive, or one
// negative and g' D^-1 g < 0 (Haynsworth's inertia additivity on the
// bordered matrix).
bool minimumAt(const std::vector<Variable>& variables, const std::vector<double>& u) {
    const std::size_t n = u.size();
    std::vector<double> gradient(n);
    std::vector<double> hessian(n);
    double gg = 0;
    double gu = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Mapped m = fromStandardNormal(variables[i].model, u[i]);
        gradient[i] = variables[i].sign * m.slope;
        hessian[i] = variables[i].sign * m.curvature;
        gg += gradient[i] * gradient[i];
        gu += gradient[i] * u[i];
    }
    const double lambda = -gu / gg;
    int negative = 0;
    double gDg = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = 1 + lambda * hessian[i];
        if (!(d != 0)) return false;
        if (d < 0) ++negative;
        gDg += gradient[i] * gradient[i] / d;
    }
    return negative == 0 || (negative == 1 && gDg < 0);
}

// The solve by the one start rule.
FormResult firstSolve(const std::vector<Variable>& variables, const std::vector<double>& warmStart) {
    FormResult form = solveForm(variables, warmStart);
    if (form.status != Status::ok && !warmStart.empty()) form = solveForm(variables);
    return form;
}

// The local minima found within the radius, nearest first; the first solve's
// point leads among equals, and stands alone where no other stationary point
// is found, or no minimum. A
// start farther out than the radius by more than a step of the search's
// table, or not near a minimum, is not solved from.
std::vector<FormResult> minimaWithin(const std::vector<Variable>& variables, FormResult first, double radius) {
    const std::vector<std::vector<double>> starts = branchStarts(variables, radius, first.u);
    // The first point is then the only stationary point in the ball, so the
    // nearest point of the surface there.
    if (starts.empty()) return {std::move(first)};
    std::vector<FormResult> minima;
    if (minimumAt(variables, first.u)) minima.push_back(first);
    for (const std::vector<double>& start : starts) {
        if (norm(start) > radius + kBranchStep || !minimumAt(variables, start)) continue;
        FormResult form = solveForm(variables, start);
        if (form.status != Status::ok || !minimumAt(variables, form.u)) continue;
        if (std::none_of(minima.begin(), minima.end(), [&](const FormResult& f) { return samePoint(f, form); }))
            minima.push_back(std::move(form));
    }
    if (minima.empty()) minima.push_back(std::move(first));
    std::stable_sort(minima.begin(), minima.end(),
                     [](const FormResult& a, const FormResult& b) { return std::fabs(a.beta) < std::fabs(b.beta); });
    return minima;
}

}  // namespace

FormResult nearestDesignPoint(const std::vector<Variable>& variables, const std::vector<double>& warmStart) {
    FormResult first = firstSolve(variables, warmStart);
    if (first.status != Status::ok) return first;
    const double radius = norm(first.u);
    return std::move(minimaWithin(variables, std::move(first), radius).front());
}

std::vector<FormResult> designPoints(const std::vector<Variable>& variables) {
    FormResult first = firstSolve(variables, {});
    if (first.status != Status::ok) return {first};
    const double radius = norm(first.u) + kDesignPointReach;
    return minimaWithin(variables, std::move(first), radius);
}

}  // namespace exactform
