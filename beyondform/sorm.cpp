/*
 * Turns the curvatures of the failure surface at a design point into second-order failure
 * probabilities. sormAt takes the curvatures from mainCurvatures and hands them to
 * probabilitiesAt, which expects an index of zero or more. For a negative index it mirrors the
 * problem by changing the signs of index and curvatures, then exchanges each probability with its
 * complement. Values that cannot be formed come back as not-a-number beside a status, and nothing
 * is kept between calls.
 */
#include "beyondform/sorm.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <limits>

#include "exactform/transforms.h"

namespace beyondform {

namespace {

using exactform::Variable;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// prod (1 + t k)^-1/2 over the curvatures; not-a-number where a factor is
// not positive.
double breitungFactor(const std::vector<double>& curvatures, double t) {
    double product = 1;
    for (const double k : curvatures) {
        const double factor = 1 + t * k;
        // Each factor is tested by itself, because two negative ones would multiply to a positive
        // product and hide the failure. With t = 3 and k = -0.4 the factor is -0.2. An empty list
        // leaves the product at 1.
        if (!(factor > 0)) return kNaN;
        product *= factor;
    }
    return 1 / std::sqrt(product);
}

// Re prod (1 + (beta + i) k)^-1/2, each factor on the principal branch.
double tvedtComplexFactor(const std::vector<double>& curvatures, double beta) {
    std::complex<double> product = 1;
    // The root is taken before multiplying: the arguments of three or more factors can add up past
    // pi, where the root of the whole product would change sign.
    for (const double k : curvatures) product *= std::sqrt(std::complex<double>(1 + beta * k, k));
    return (1.0 / product).real();
}

// Breitung's and Tvedt's probabilities for an index beta >= 0.
SormResult probabilitiesAt(const std::vector<double>& curvatures, double beta) {
    SormResult result;
    result.curvatures = curvatures;
    const double tail = exactform::normalUpperTail(beta);
    const double atBeta = breitungFactor(curvatures, beta);
    const double atBetaPlusOne = breitungFactor(curvatures, beta + 1);
    // The factor at beta + 1 can fail alone: with beta = 3 and k = -0.3 the factors are 0.1 and
    // -0.2. Breitung's value is then still returned, while Tvedt's, which needs both, is
    // not-a-number.
    if (std::isnan(atBeta) || std::isnan(atBetaPlusOne)) {
        result.status = SormStatus::strongCurvature;
        result.pfBreitung = atBeta * tail;
        result.pfTvedt = kNaN;
        result.complementBreitung = 1 - result.pfBreitung;
        result.complementTvedt = kNaN;
        return result;
    }
    const double excess = beta * tail - exactform::normalDensity(beta);
    result.status = SormStatus::ok;
    result.pfBreitung = tail * atBeta;
    // On a flat surface all three factors are 1, both differences vanish and the sum is the plain
    // tail.
    result.pfTvedt = tail * atBeta + excess * (atBeta - atBetaPlusOne) +
                     (beta + 1) * excess * (atBeta - tvedtComplexFactor(curvatures, beta));
    result.complementBreitung = 1 - result.pfBreitung;
    result.complementTvedt = 1 - result.pfTvedt;
    return result;
}

}  // namespace

const char* sormStatusText(SormStatus status) {
    switch (status) {
        case SormStatus::ok: return "ok";
        case SormStatus::noDesignPoint: return "no-design-point";
        default: return "strong-curvature";
    }
}

std::vector<double> mainCurvatures(const std::vector<Variable>& variables, const std::vector<double>& u) {
    const Eigen::Index n = static_cast<Eigen::Index>(variables.size());
    // A single variable has no tangent plane, and the empty list makes both probabilities equal
    // the tail.
    if (n < 2) return {};
    Eigen::VectorXd gradient(n);
    Eigen::VectorXd hessian(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const Variable& v = variables[static_cast<std::size_t>(i)];
        const exactform::Mapped m = exactform::fromStandardNormal(v.model, u[static_cast<std::size_t>(i)]);
        gradient(i) = v.sign * m.slope;
        hessian(i) = v.sign * m.curvature;
    }
    const double norm = gradient.norm();
    // A Householder reflection takes the unit normal to the first axis; its
    // other n - 1 columns are an orthonormal basis of the tangent plane.
    const Eigen::HouseholderQR<Eigen::MatrixXd> qr(gradient / norm);
    const Eigen::MatrixXd q = qr.householderQ();
    const Eigen::MatrixXd basis = q.rightCols(n - 1);
    // The basis is orthonormal, so the projected matrix stays symmetric, as the self-adjoint
    // solver requires.
    const Eigen::MatrixXd projected = basis.transpose() * hessian.asDiagonal() * basis / norm;
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(projected, Eigen::EigenvaluesOnly);
    const Eigen::VectorXd values = solver.eigenvalues();
    return std::vector<double>(values.data(), values.data() + values.size());
}

SormResult sormAt(const std::vector<Variable>& variables, const std::vector<double>& u, double beta) {
    SormResult result;
    if (variables.empty() || u.size() != variables.size() || !std::isfinite(beta)) {
        // The fields default to 0, which would read as a probability, so they are overwritten; the
        // status keeps its default, noDesignPoint.
        result.pfBreitung = result.pfTvedt = result.complementBreitung = result.complementTvedt = kNaN;
        return result;
    }
    std::vector<double> curvatures = mainCurvatures(variables, u);
    if (beta >= 0) return probabilitiesAt(curvatures, beta);
    for (double& k : curvatures) k = -k;
    SormResult complement = probabilitiesAt(curvatures, -beta);
    for (double& k : complement.curvatures) k = -k;
    std::reverse(complement.curvatures.begin(), complement.curvatures.end());
    // The expansion gave the probability of G > 0. For beta = -2 on a flat surface it is 0.0228,
    // which becomes the complement, and pf becomes 0.9772.
    std::swap(complement.pfBreitung, complement.complementBreitung);
    std::swap(complement.pfTvedt, complement.complementTvedt);
    return complement;
}

}  // namespace beyondform
