/*
 * Solves each family's mean and C.O.V. formulas for u and k, whose meaning changes with the
 * family.
 */
#include "exactform/resistancefit.h"

#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "exactform/mathpolicy.h"

namespace exactform {

Model fitResistance(const ResistanceFit& fit, double nominal) {
    const double m = std::fabs(fit.meanPerNominal * nominal);
    const double V = fit.cov;
    Model model;
    model.family = fit.family;
    model.mean = m;
    switch (fit.family) {
        case Family::normal:
            model.u = m;
            model.k = m * V;
            break;
        case Family::lognormal: {
            // For V = 0.1 spread is ln 1.01 = 0.00995 and k about 0.09975; taking off spread / 2
            // makes m the mean, not the median.
            const double spread = std::log1p(V * V);
            model.u = std::log(m) - spread / 2;
            model.k = std::sqrt(spread);
            break;
        }
        case Family::gamma:
            model.k = 1 / (V * V);
            model.u = model.k / m;
            break;
        case Family::gumbel:
            model.k = fit.gumbel.scale / (V * m);
            model.u = m - fit.gumbel.shift / model.k;
            break;
        case Family::frechet:
            model.k = fit.shape;
            // The mean is finite only for a shape above 1; at 1 the gamma argument is 0, a pole.
            model.u = m / boost::math::tgamma(1 - 1 / fit.shape, MathPolicy());
            break;
        case Family::weibull:
            model.k = fit.shape;
            model.u = m / boost::math::tgamma(1 + 1 / fit.shape, MathPolicy());
            break;
    }
    return model;
}

}  // namespace exactform
