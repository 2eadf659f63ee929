#pragma once
// The failure probability P(G < 0) of G = sum of sign(i) * X(i), integrated
// to a stated accuracy.
//
// Conditional on the other variables, the variable of largest |ALPHA| at the
// nearest design point lies on the failing side with a probability given in
// closed form by its cdf or survival function at the others' signed sum.
// That is integrated over the others in standard normal space: the
// integrand is split among the design points by a partition of unity (each
// point's share in proportion to a normal fitted to the failure domain about
// it: the conditional mean and covariance of a surface with the point's
// index and main curvatures), and each share by a tensor Gauss-Hermite rule
// on that normal. Two fixed orders give the value (the higher) and its
// relative error (four times their difference). Beyond four variables,
// importance sampling from the same normals with a fixed seed gives the
// value, and its coefficient of variation the error. Fixed orders and seeds
// keep the value a smooth, reproducible function of the models.
//
// ACCURACY, measured on the ANALYSIS sets of two generated case files: two
// variables within 2.1e-11 of an adaptive rule; the 36 sets of three and
// four variables, over every design point found, against nested adaptive
// Gauss-Kronrod quadrature (bench/pfreference, to about 1e-10): three within
// 6.2e-7, four within 1e-3 but for three sets with FRECHET loads (1.0e-3,
// 8.8e-3 and 1.1e-2, whose stated errors are 9.2e-3, 7.0e-2 and 4.2e-2);
// the stated error is at least 2.8 times the true one on every set.
//
// The side whose probability is small at the nearest design point (G < 0
// where BETA >= 0, G > 0 otherwise) is the one integrated, so that a
// probability near 1e-12 and below keeps its digits; the other is 1 minus it.
#include <cstdint>
#include <limits>
#include <vector>

#include "exactform/exactmodel.h"

namespace beyondform {

enum class IntegralMethod {
    quadrature,
    sampling,
    noDesignPoint,  // no design point was given
    notFinite,      // the integrand left the finite numbers
};

// "quadrature", "sampling", "no-design-point", "not-finite".
const char* integralMethodText(IntegralMethod method);

struct IntegralResult {
    IntegralMethod method = IntegralMethod::noDesignPoint;
    double pf = std::numeric_limits<double>::quiet_NaN();          // P(G < 0)
    double complement = std::numeric_limits<double>::quiet_NaN();  // P(G > 0), 1 - pf on the side that was not integrated
    double error = std::numeric_limits<double>::quiet_NaN();       // relative, of the side integrated
};

// designPoints: every design point found (coordinates in standard normal
// space, one per variable), the nearest first. seed: the sampling's seed,
// fixed per set.
IntegralResult integrateFailure(const std::vector<exactform::Variable>& variables,
                                const std::vector<std::vector<double>>& designPoints, std::uint64_t seed);

// The sampling's seed for a limit state: a hash of its models' parameters
// and signs, the same for the same set whatever the thread or the order.
std::uint64_t seedOf(const std::vector<exactform::Variable>& variables);

// -Phi^-1(pf), from the smaller of pf and its complement.
double indexOfProbability(double pf, double complement);
double integralIndex(const IntegralResult& result);

}  // namespace beyondform
