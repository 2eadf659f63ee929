/*
 * Evaluates a model's cdf and density at x by family, then fits the normal that shares both. The
 * standard normal point z comes separately from toStandardNormal, not from the cdf computed here,
 * so the two must keep the same parameter meanings or sigStar and muStar no longer match the
 * model.
 */
#include "exactform/equivalentnormal.h"

#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "exactform/mathpolicy.h"
#include "exactform/transforms.h"

namespace exactform {

namespace {

struct CdfAndPdf {
    double cdf;
    double pdf;
};

// F(x) and f(x); 0 and 0 below a positive family's support. The
// extreme-value families as F = exp(-e) (GUMBEL, FRECHET) or 1 - F = exp(-e)
// (WEIBULL), so that f = |de/dx| exp(-e).
CdfAndPdf cdfAndPdf(const Model& m, double x) {
    const double u = m.u;
    const double k = m.k;
    switch (m.family) {
        case Family::normal: return {normalLowerTail((x - u) / k), normalDensity((x - u) / k) / k};
        case Family::lognormal: {
            if (!(x > 0)) return {0, 0};
            const double z = (std::log(x) - u) / k;
            return {normalLowerTail(z), normalDensity(z) / (k * x)};
        }
        case Family::gamma:
            if (!(x > 0)) return {0, 0};
            // The derivative is taken in t = u * x, so the chain rule brings in the factor u.
            return {boost::math::gamma_p(k, u * x, MathPolicy()),
                    u * boost::math::gamma_p_derivative(k, u * x, MathPolicy())};
        case Family::gumbel: {
            const double e = std::exp(-k * (x - u));
            const double F = std::exp(-e);
            return {F, k * e * F};
        }
        case Family::frechet: {
            if (!(x > 0)) return {0, 0};
            const double e = std::pow(u / x, k);
            const double F = std::exp(-e);
            return {F, k * e * F / x};
        }
        default: {
            if (!(x > 0)) return {0, 0};
            const double e = std::pow(x / u, k);
            // expm1 keeps the digits of a small F: at e = 1e-20, 1 - exp(-e) would round to 0.
            return {-std::expm1(-e), k * e * std::exp(-e) / x};
        }
    }
}

}  // namespace

EquivalentNormal equivalentNormalAt(const Model& model, double x) {
    const CdfAndPdf values = cdfAndPdf(model, x);
    const double z = toStandardNormal(model, x);
    EquivalentNormal normal;
    normal.cdf = values.cdf;
    normal.pdf = values.pdf;
    // A normal model with u = 10, k = 2 at x = 14 has z = 2, which gives sigStar = 2 and muStar =
    // 14 - 4 = 10.
    normal.sigStar = normalDensity(z) / values.pdf;
    normal.muStar = x - normal.sigStar * z;
    return normal;
}

}  // namespace exactform
