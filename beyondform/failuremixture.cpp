#include "beyondform/failuremixture.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "exactform/transforms.h"

namespace beyondform {

namespace {

using exactform::Variable;

// The smallest factor 1 + BETA k a fitted normal takes across the surface:
// along a direction where the surface bends towards the origin the normal
// keeps the spread of a flat surface, 1. A wider one, such as (1 + BETA k)^-1,
// fits the failure domain's core better but not its tails: a heavy-tailed
// load (FRECHET) makes the domain reach far out along such a direction, and
// on 53 generated reference sets the rules converged fastest with the floor
// at 1 (the worst error 1.4e-3 against 4.6e-3 with a floor of 0.3).
constexpr double kFactorFloor = 1;

struct Surface {
    Eigen::VectorXd gradient;
    Eigen::VectorXd hessian;  // the diagonal
};

Surface surfaceAt(const std::vector<Variable>& variables, const std::vector<double>& u) {
    const Eigen::Index n = static_cast<Eigen::Index>(variables.size());
    Surface s{Eigen::VectorXd(n), Eigen::VectorXd(n)};
    for (Eigen::Index i = 0; i < n; ++i) {
        const Variable& v = variables[static_cast<std::size_t>(i)];
        const exactform::Mapped m = exactform::fromStandardNormal(v.model, u[static_cast<std::size_t>(i)]);
        s.gradient(i) = v.sign * m.slope;
        s.hessian(i) = v.sign * m.curvature;
    }
    return s;
}

// The normal fitted to the failure domain about the design point u, over
// every coordinate but `closed`.
MixtureComponent fitComponent(const std::vector<Variable>& variables, const std::vector<double>& u,
                              const std::vector<std::size_t>& others) {
    const Eigen::Index n = static_cast<Eigen::Index>(variables.size());
    const Surface surface = surfaceAt(variables, u);
    const double norm = surface.gradient.norm();
    const Eigen::VectorXd alpha = -surface.gradient / norm;
    const Eigen::Map<const Eigen::VectorXd> point(u.data(), n);
    const double beta = std::max(alpha.dot(point), 0.0);
    const double tail = exactform::normalUpperTail(beta);
    const double lambda = exactform::normalDensity(beta) / tail;
    const double along = 1 + beta * lambda - lambda * lambda;

    const Eigen::HouseholderQR<Eigen::MatrixXd> qr(alpha);
    const Eigen::MatrixXd q = qr.householderQ();
    const Eigen::MatrixXd basis = q.rightCols(n - 1);
    const Eigen::MatrixXd factors = Eigen::MatrixXd::Identity(n - 1, n - 1) +
                                    beta * basis.transpose() * (surface.hessian / norm).asDiagonal() * basis;
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(factors);
    Eigen::VectorXd spread = solver.eigenvalues();
    double logBreitung = 0;
    for (Eigen::Index i = 0; i < spread.size(); ++i) {
        const double factor = std::max(spread(i), kFactorFloor);
        logBreitung -= 0.5 * std::log(factor);
        spread(i) = 1 / factor;
    }
    const Eigen::MatrixXd across = basis * solver.eigenvectors();
    const Eigen::MatrixXd covariance =
        along * alpha * alpha.transpose() + across * spread.asDiagonal() * across.transpose();

    const Eigen::Index d = n - 1;
    Eigen::MatrixXd marginal(d, d);
    Eigen::VectorXd mean(d);
    for (Eigen::Index r = 0; r < d; ++r) {
        const Eigen::Index i = static_cast<Eigen::Index>(others[static_cast<std::size_t>(r)]);
        mean(r) = lambda * alpha(i);
        for (Eigen::Index c = 0; c < d; ++c)
            marginal(r, c) = covariance(i, static_cast<Eigen::Index>(others[static_cast<std::size_t>(c)]));
    }
    const Eigen::MatrixXd lower = marginal.llt().matrixL();
    const Eigen::MatrixXd inverse = lower.triangularView<Eigen::Lower>().solve(Eigen::MatrixXd::Identity(d, d));

    MixtureComponent component;
    component.mean.assign(mean.data(), mean.data() + d);
    const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> lowerRows = lower;
    const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> inverseRows = inverse;
    component.lower.assign(lowerRows.data(), lowerRows.data() + d * d);
    component.inverse.assign(inverseRows.data(), inverseRows.data() + d * d);
    component.logDet = lower.diagonal().array().log().sum();
    component.logWeight = std::log(tail) + logBreitung - component.logDet;
    return component;
}

// The variable of largest |dG/du| at u: the one of largest |ALPHA|.
std::size_t steepest(const std::vector<Variable>& variables, const std::vector<double>& u) {
    const Surface surface = surfaceAt(variables, u);
    Eigen::Index at = 0;
    surface.gradient.cwiseAbs().maxCoeff(&at);
    return static_cast<std::size_t>(at);
}

// How costly a family's transform from standard normal space is, the
// costliest 0: the tensor rule maps coordinate r once per node of the
// coordinates 0 .. r, so the costly ones go first.
int costRank(exactform::Family family) {
    switch (family) {
        case exactform::Family::gamma: return 0;
        case exactform::Family::frechet:
        case exactform::Family::weibull: return 1;
        case exactform::Family::gumbel: return 2;
        case exactform::Family::lognormal: return 3;
        default: return 4;
    }
}

// -|L^-1 (v - mean)|^2 / 2 + logWeight: ln pi q up to a constant shared by
// every component.
double logDensity(const MixtureComponent& c, const std::vector<double>& v) {
    const std::size_t d = v.size();
    double squares = 0;
    for (std::size_t r = 0; r < d; ++r) {
        double y = 0;
        for (std::size_t j = 0; j <= r; ++j) y += c.inverse[r * d + j] * (v[j] - c.mean[j]);
        squares += y * y;
    }
    return c.logWeight - 0.5 * squares;
}

}  // namespace

FailureIntegrand::FailureIntegrand(const std::vector<Variable>& variables,
                                   const std::vector<std::vector<double>>& designPoints)
    : variables_(variables), closed_(steepest(variables, designPoints.front())) {
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (i != closed_) others_.push_back(i);
    std::stable_sort(others_.begin(), others_.end(), [&](std::size_t a, std::size_t b) {
        return costRank(variables[a].model.family) < costRank(variables[b].model.family);
    });
    for (const std::vector<double>& u : designPoints) components_.push_back(fitComponent(variables, u, others_));
}

double FailureIntegrand::term(std::size_t r, double v) const {
    const Variable& variable = variables_[others_[r]];
    return variable.sign * exactform::fromStandardNormal(variable.model, v).x;
}

double FailureIntegrand::conditionalFailure(double others) const {
    // sign X(k) + others < 0: X(k) below -others for a term added, above others for one taken away.
    const Variable& closed = variables_[closed_];
    const bool below = closed.sign > 0;
    return exactform::cdfSide(closed.model, below ? -others : others, below);
}

double FailureIntegrand::ratioAt(std::size_t j, const std::vector<double>& v, double others, double zz) const {
    const double p = conditionalFailure(others);
    if (!(p > 0)) return 0;
    const MixtureComponent& own = components_[j];
    double squares = 0;
    for (const double t : v) squares += t * t;
    const double ownLog = own.logWeight - 0.5 * zz;
    double mixture = 1;
    for (std::size_t l = 0; l < components_.size(); ++l)
        if (l != j) mixture += std::exp(logDensity(components_[l], v) - ownLog);
    // share(j) / q(j) = f / (q(j) mixture), the constants of the normals cancelling with f's.
    return std::exp(own.logDet - 0.5 * squares + 0.5 * zz) * p / mixture;
}

double FailureIntegrand::shareRatio(std::size_t j, const std::vector<double>& z, std::vector<double>& v) const {
    const MixtureComponent& own = components_[j];
    const std::size_t d = z.size();
    double others = 0;
    double zz = 0;
    for (std::size_t r = 0; r < d; ++r) {
        v[r] = coordinate(own, r, z);
        others += term(r, v[r]);
        zz += z[r] * z[r];
    }
    return ratioAt(j, v, others, zz);
}

}  // namespace beyondform
