#include "exactform/formsolve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "exactform/transforms.h"

namespace exactform {

namespace {

constexpr double kTolerance = 1e-10;
constexpr double kKktTolerance = 1e-8;  // the part of u across grad G, relative to |u|
constexpr int kMaxIterations = 200;
constexpr int kMaxHalvings = 30;
constexpr double kArmijo = 1e-4;  // the share of the merit's first-order decrease a step must achieve

// G, its gradient and the diagonal of its Hessian (G is a sum of terms of
// one variable each) at one point of standard normal space.
struct Point {
    std::vector<double> u;
    std::vector<double> x;
    std::vector<double> slope;  // dx/du of each variable
    std::vector<double> gradient;
    std::vector<double> hessian;
    double g = 0;
    bool finite = false;

    explicit Point(std::size_t n) : u(n), x(n), slope(n), gradient(n), hessian(n) {}
};

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
    return sum;
}

void evaluate(const std::vector<Variable>& variables, Point& p) {
    p.g = 0;
    p.finite = true;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const Mapped m = fromStandardNormal(variables[i].model, p.u[i]);
        p.x[i] = m.x;
        p.slope[i] = m.slope;
        p.gradient[i] = variables[i].sign * m.slope;
        p.hessian[i] = variables[i].sign * m.curvature;
        p.g += variables[i].sign * m.x;
        p.finite = p.finite && std::isfinite(p.gradient[i]);
    }
    p.finite = p.finite && std::isfinite(p.g);
}

// G = sum of sign(i) X(i) stays above 0 where every term is added and takes
// only positive values: the limit state has no surface to find.
bool cannotFail(const std::vector<Variable>& variables) {
    for (const Variable& v : variables)
        if (!(v.sign > 0) || v.model.family == Family::normal || v.model.family == Family::gumbel) return false;
    return true;
}

bool usableStart(const std::vector<double>& startU, std::size_t n) {
    if (startU.size() != n) return false;
    for (const double z : startU)
        if (!std::isfinite(z)) return false;
    return true;
}

// The start: the given point where it is one, else every variable at its
// mean, or at its median where the mean maps to no finite point.
void startAt(const std::vector<Variable>& variables, const std::vector<double>& startU, Point& p) {
    if (usableStart(startU, variables.size())) {
        p.u = startU;
        return;
    }
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const Model& model = variables[i].model;
        const double z = toStandardNormal(model, model.mean);
        p.u[i] = std::isfinite(z) ? z : 0;
    }
}

void keepDesignPoint(const Point& p, FormResult& result) {
    result.u = p.u;
    result.x = p.x;
    result.slope = p.slope;
    result.gradient = p.gradient;
}

double merit(const Point& p, double c) { return 0.5 * dot(p.u, p.u) + c * std::fabs(p.g); }

// The HL-RF step at a point: to the point of the linearised surface nearest
// the origin, and whether the point is already the solution.
struct Step {
    std::vector<double> d;
    std::vector<double> newton;  // room for the Newton step
    double beta = 0;
    double c = 0;  // the merit function's weight of |G|
    // The multiplier -(u . grad G) / |grad G|^2 the Newton step starts from.
    double lambda = 0;
    bool converged = false;
};

// The Newton step on the optimality conditions u + lambda grad G = 0, G = 0,
// from hlrfStep's lambda = -(u . grad G) / |grad G|^2, in place of step.d
// where the point is near a minimum of |u| on the surface and the step
// descends the merit function. Near the solution it converges
// quadratically where HL-RF steps, on a curved surface, approach it slowly.
// The Hessian of the Lagrangian, D = I + lambda diag(Hessian of G), is
// diagonal; the step is a descent towards a minimum where D is positive
// definite on the surface's tangent plane: every entry positive, or one
// entry negative and g' D^-1 g < 0 (the tangent plane then misses the one
// direction of negative curvature; Haynsworth's inertia additivity on the
// bordered matrix). A surface bent hard towards the origin along one
// variable, such as a FRECHET load far out in its tail, has such an entry.
void newtonStep(const Point& p, Step& step) {
    const std::size_t n = p.u.size();
    const double lambda = step.lambda;
    double gDg = 0;
    double gDr = 0;
    int negative = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = 1 + lambda * p.hessian[i];
        if (d < 0) ++negative;
        if (!(d != 0) || negative > 1) return;
        gDg += p.gradient[i] * p.gradient[i] / d;
        gDr += p.gradient[i] * (p.u[i] + lambda * p.gradient[i]) / d;
    }
    if (negative == 1 && !(gDg < 0)) return;
    const double dLambda = (p.g - gDr) / gDg;
    std::vector<double>& newton = step.newton;
    for (std::size_t i = 0; i < n; ++i)
        newton[i] = -(p.u[i] + (lambda + dLambda) * p.gradient[i]) / (1 + lambda * p.hessian[i]);
    if (std::isfinite(dLambda) && dot(p.u, newton) - step.c * std::fabs(p.g) < 0) std::swap(step.d, newton);
}

// The HL-RF step into step; false, with no step, where G has no gradient at
// the point.
bool hlrfStep(const Point& p, Step& step) {
    const double gg = dot(p.gradient, p.gradient);
    if (!(gg > 0)) return false;
    const double gu = dot(p.gradient, p.u);
    const double toSurface = (gu - p.g) / gg;
    for (std::size_t i = 0; i < p.u.size(); ++i) step.d[i] = toSurface * p.gradient[i] - p.u[i];
    const double gradientNorm = std::sqrt(gg);
    const double uNorm = std::sqrt(dot(p.u, p.u));
    // |u| after the full step is the distance of the linearised surface from the origin.
    const double projected = std::fabs(gu - p.g) / gradientNorm;
    // |G| / |grad G| is the point's distance from the surface in standard
    // normal space, free of the scale of G and of cancellation within a term.
    const double tolerance = kTolerance * std::max(uNorm, 1.0);
    // The optimality (KKT) condition: u parallel to grad G, so that the part
    // of u across the gradient vanishes. The step test alone is blind to it
    // to first order (|u| changes with the square of the angle), and accepts
    // a point that creeps along the surface.
    double across = 0;
    for (std::size_t i = 0; i < p.u.size(); ++i) {
        const double t = p.u[i] - (gu / gg) * p.gradient[i];
        across += t * t;
    }
    step.converged = std::fabs(projected - uNorm) <= tolerance && std::fabs(p.g) / gradientNorm <= tolerance &&
                     std::sqrt(across) <= kKktTolerance * std::max(uNorm, 1.0);
    // The signed distance of the linearised surface from the origin: at a
    // converged point a few 1e-11 off the surface, this keeps BETA a smooth
    // function of the problem, where -gu / |grad G| would keep the offset (a
    // warm start from a neighbouring problem's design point stops at once).
    step.beta = (p.g - gu) / gradientNorm;
    step.lambda = -gu / gg;
    step.c = (2 * uNorm + 1) / gradientNorm;
    return true;
}

// The longest step of 1, 1/2, 1/4 ... along d that lowers the merit function
// by the Armijo share of its first-order decrease; false when none does.
bool lineSearch(const std::vector<Variable>& variables, const Point& p, const Step& step, Point& next) {
    const double start = merit(p, step.c);
    const double descent = dot(p.u, step.d) - step.c * std::fabs(p.g);
    double lambda = 1;
    for (int halving = 0; halving <= kMaxHalvings; ++halving, lambda /= 2) {
        for (std::size_t i = 0; i < p.u.size(); ++i) next.u[i] = p.u[i] + lambda * step.d[i];
        evaluate(variables, next);
        if (next.finite && merit(next, step.c) <= start + kArmijo * lambda * descent) return true;
    }
    return false;
}

}  // namespace

FormResult solveForm(const std::vector<Variable>& variables, const std::vector<double>& startU) {
    FormResult result;
    if (variables.empty()) {
        result.status = Status::noVariables;
        return result;
    }
    if (!allUsable(variables)) {
        result.status = Status::badInput;
        return result;
    }
    if (cannotFail(variables)) {
        result.status = Status::noFailure;
        return result;
    }
    const std::size_t n = variables.size();
    Point point(n);
    Point next(n);
    Step step;
    step.d.resize(n);
    step.newton.resize(n);
    startAt(variables, startU, point);
    evaluate(variables, point);
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        if (!point.finite || !hlrfStep(point, step)) break;
        if (!step.converged) newtonStep(point, step);
        if (step.converged) {
            result.status = Status::ok;
            result.beta = step.beta;
            keepDesignPoint(point, result);
            result.iterations = iteration;
            return result;
        }
        if (!lineSearch(variables, point, step, next)) break;
        std::swap(point, next);
    }
    result.status = Status::noConvergence;
    return result;
}

std::vector<double> directionCosines(const FormResult& result) {
    const double norm = std::sqrt(dot(result.gradient, result.gradient));
    if (!(norm > 0)) return {};
    std::vector<double> alpha(result.gradient.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = -result.gradient[i] / norm;
    return alpha;
}

}  // namespace exactform
