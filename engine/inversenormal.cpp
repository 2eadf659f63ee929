// inverseNormal(p): the z with Phi(z) = p, from Acklam's rational
// approximation of the inverse standard normal cdf, without its refinement
// step.
//
//   p < pLow           q = sqrt(-2 ln p),      z =  C(q) / D(q)
//   p > pHigh          q = sqrt(-2 ln(1 - p)), z = -C(q) / D(q)
//   otherwise          q = p - 0.5, r = q*q,    z = A(r) q / B(r)
//
// with C, D, A, B the published polynomials (D and B with leading term 1).
// pLow is the single 0.02425 (0.0242500007...) widened to double and
// pHigh = 1 - pLow in double; p equal to a breakpoint takes the central
// formula. q and r are held in double, z is formed in double and rounded to
// single on return.
//
// ACCURACY (relative error of the single result against the exact quantile,
// measured at points drawn from a fixed seed, uniform in the centre and
// evenly on a log scale in the tails; the approximation's own 1.15e-9 is
// below the single rounding):
//   domain                        points    peak      rms
//   [0.02425, 0.97575]            100000    6.1e-8    2.6e-8
//   tails down to 1.5e-7 and      100000    6.0e-8    2.7e-8
//   up to 1 - 1.5e-7
// The engine calls it only with p clamped to [1.5e-7, 1 - 1.5e-7]; its
// result at or beyond 0 and 1 is whatever the formulas give.
#include "engine/elementary.h"
#include "engine/specialfunctions.h"

namespace {

// Acklam, "An algorithm for computing the inverse normal cumulative
// distribution function": coefficients a(1..6), b(1..5), c(1..6), d(1..4)
// as published; index 0 is unused.
const double a[7] = {0, -39.69683028665376, 220.9460984245205, -275.9285104469687,
                     138.3577518672690, -30.66479806614716, 2.506628277459239};
const double b[6] = {0, -54.47609879822406, 161.5858368580409, -155.6989798598866,
                     66.80131188771972, -13.28068155288572};
const double c[7] = {0, -0.007784894002430293, -0.3223964580411365, -2.400758277161838,
                     -2.549732539343734, 4.374664141464968, 2.938163982698783};
const double d[5] = {0, 0.007784695709041462, 0.3224671290700398, 2.445134137142996,
                     3.754408661907416};

// C(q) / D(q), the tail formula, for q held in double.
Double tailRatio(Double q) {
    return toDouble((((((c[1] * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) * q + c[6]) /
                    ((((d[1] * q + d[2]) * q + d[3]) * q + d[4]) * q + 1));
}

}  // namespace

Single inverseNormal(Single p) {
    const Double pLow = 0.02425f;
    const Double pHigh = toDouble(1 - pLow);
    Double z;
    if (p < pLow) {
        const Double q = toDouble(squareRoot(-2 * naturalLog(p)));
        z = tailRatio(q);
    } else if (p > pHigh) {
        const Double q = toDouble(squareRoot(-2 * naturalLog(1 - p)));
        z = toDouble(-tailRatio(q));
    } else {
        const Double q = toDouble(p - 0.5);
        const Double r = toDouble(q * q);
        z = toDouble((((((a[1] * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * r + a[6]) * q /
                     (((((b[1] * r + b[2]) * r + b[3]) * r + b[4]) * r + b[5]) * r + 1));
    }
    return toSingle(z);
}
