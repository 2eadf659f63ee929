#pragma once
// Gauss-Hermite rules for the standard normal weight: nodes z and weights w
// with sum w g(z) = E[g(Z)], Z standard normal, exact for polynomials g of
// degree up to 2 * order - 1. Computed once per order by the Golub-Welsch
// method (the eigenvalues of the symmetric tridiagonal Jacobi matrix of the
// Hermite polynomials He, whose off-diagonal entries are sqrt(1), ...,
// sqrt(order - 1), and the squared first components of its eigenvectors).
#include <vector>

namespace beyondform {

struct HermiteRule {
    std::vector<double> nodes;
    std::vector<double> weights;  // positive, summing to 1
};

// The rule of the given order (1 to 64), built on first use; safe to call
// from several threads.
const HermiteRule& hermiteRule(int order);

}  // namespace beyondform
