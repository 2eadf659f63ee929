#pragma once
// The integrand of the failure integral and the normals it is split by.
//
// With variable k the one of largest |ALPHA| and v the standard normal
// coordinates of the others, P(G < 0) = integral of f(v) = phi(v) P(v),
// P(v) the closed-form probability that X(k) lies on the failing side of
// the others' signed sum. About each design point j a normal q(j) is fitted
// to the failure domain: the failing part of standard normal space beyond a
// surface with the point's index BETA and main curvatures k has, along ALPHA,
// the mean lambda = phi(BETA) / Phi(-BETA) and the variance
// 1 + BETA lambda - lambda^2 of a normal truncated at BETA, and across it
// the covariance (I + BETA K)^-1 (each factor at least 1: along a direction
// where the surface bends towards the origin, the spread of a flat one). Dropping coordinate
// k gives q(j) over v. With weights pi(j) ~ Phi(-BETA(j)) times Breitung's
// factor, f = sum over j of share(j), share(j) = f pi(j) q(j) / sum pi q,
// and share(j) / q(j) is smooth where q(j) is large: a Gauss-Hermite rule or
// a sample on q(j) integrates it.
#include <cstddef>
#include <vector>

#include "exactform/exactmodel.h"

namespace beyondform {

struct MixtureComponent {
    std::vector<double> mean;
    std::vector<double> lower;    // the Cholesky factor L of the covariance, row-major d x d
    std::vector<double> inverse;  // L^-1, row-major
    double logDet = 0;            // ln det L
    double logWeight = 0;         // ln pi - ln det L
};

class FailureIntegrand {
public:
    // variables on the side to integrate (P(G < 0)); designPoints in
    // standard normal space, nearest first, each on G = 0.
    FailureIntegrand(const std::vector<exactform::Variable>& variables,
                     const std::vector<std::vector<double>>& designPoints);

    std::size_t dimension() const { return others_.size(); }
    const std::vector<MixtureComponent>& components() const { return components_; }

    // sign * x of the variable v(r) stands for, at v(r).
    double term(std::size_t r, double v) const;

    // P(X(k) on the failing side) with the others' signed sum at `others`.
    double conditionalFailure(double others) const;

    // v(r) = mean(r) + sum over c <= r of L(r, c) z(c): coordinate r depends
    // on z(0) .. z(r) alone.
    static double coordinate(const MixtureComponent& c, std::size_t r, const std::vector<double>& z) {
        const std::size_t d = z.size();
        double v = c.mean[r];
        for (std::size_t i = 0; i <= r; ++i) v += c.lower[r * d + i] * z[i];
        return v;
    }

    // share(j) / q(j) at v = mean(j) + L(j) z, given the others' signed sum
    // at v and |z|^2.
    double ratioAt(std::size_t j, const std::vector<double>& v, double others, double zz) const;

    // The same from z alone; v receives the point.
    double shareRatio(std::size_t j, const std::vector<double>& z, std::vector<double>& v) const;

private:
    std::vector<exactform::Variable> variables_;
    std::size_t closed_ = 0;            // k
    std::vector<std::size_t> others_;   // the variables v stands for, the costliest to map first
    std::vector<MixtureComponent> components_;
};

}  // namespace beyondform
