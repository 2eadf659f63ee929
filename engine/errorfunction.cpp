// errorFunction(x): erf(x) by Abramowitz and Stegun formula 7.1.26,
//   erf(x) = 1 - (a1 t + a2 t^2 + a3 t^3 + a4 t^4 + a5 t^5) e^(-x^2),
//   t = 1 / (1 + p x), for x >= 0, and erf(-x) = -erf(x).
// x, t and the Horner sum y are held in double; the result is rounded to
// single. Because a1 + ... + a5 = 0.999999999 the function gives 1e-9
// (the single 9.99999972e-10) at x = 0, not 0.
//
// ACCURACY (absolute error of the single result against erf in extended,
// measured at points drawn uniformly from a fixed seed; the formula's own
// bound is 1.5e-7):
//   domain      points    peak      rms
//   [-6, 6]     200000    1.7e-7    6.9e-8
#include "engine/elementary.h"
#include "engine/specialfunctions.h"

namespace {

// Abramowitz and Stegun, Handbook of Mathematical Functions, formula 7.1.26:
// p and a(1..5) as published; index 0 is unused.
const double p = 0.3275911;
const double a[6] = {0, 0.254829592, -0.284496736, 1.421413741, -1.453152027, 1.061405429};

}  // namespace

Single errorFunction(Single argument) {
    Double s = 1;
    Double x = argument;
    if (x < 0) {
        s = -1;
        x = toDouble(-x);
    }
    const Double t = toDouble(1 / (1 + x * p));
    Double y = 0;
    for (int j = 5; j >= 1; --j) y = toDouble(t * (a[j] + y));
    return toSingle((1 - exponential(-x * x) * y) * s);
}
