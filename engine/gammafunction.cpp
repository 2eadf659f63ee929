// gammaFunction(x, a): with A = |a| in double,
//   x = 0      Gamma(A)
//   x != 0     P(A, x) = (lower incomplete gamma of A at x) / Gamma(A)
//
// Gamma(A):
//   A whole        (A - 1)! by the product 2 * 3 * ... * (A - 1); A = 0, 1
//                  and 2 give 1. Exact while the product fits a double.
//   A <= 1         1 / S(A), S the power series of 1/Gamma of Abramowitz and
//                  Stegun 6.1.34 summed by Horner from its 26th term.
//   A > 1          (A - 1)(A - 2)...(A - t) / S(A - t), t = trunc(A).
// Both products stop once they are infinite: every further factor is
// positive, so the result is then infinity in any case; this bounds the
// loops for huge A.
//
// P(A, x): x^A / A * e^(-x) * sum, sum = 1 + x/(1+A) + x^2/((1+A)(2+A)) ...
// with at most 40 terms after the leading 1, leaving the loop once a term
// is below the single 1e-9 in magnitude. The 40-term limit is part of the
// result: where x lies well above A the sum stays short of the true
// probability (for A = 25: 0.52660 at x = 25, 0.99541 at 40, 0.76449 at 60).
// The power is the engine's repeated squaring / exponential form.
//
// Working values are double, expressions extended, the result single.
//
// ACCURACY (relative error of the single result against Gamma and P in
// extended, measured at points drawn uniformly from a fixed seed):
//   function                      domain                  points   peak     rms
//   Gamma(A)                      (0.001, 34), fraction   200000   6.0e-8   2.6e-8
//   Gamma(A)                      whole, 1 to 34            1000   3.8e-8   1.9e-8
//   P(A, x), where the series     0.5 <= A <= 20.5,       100000   6.0e-8   2.6e-8
//   converges                     0 < x <= A, P > 1e-30
// Above x = A the 40-term limit departs from the true P, by design.
#include <cmath>

#include "engine/elementary.h"
#include "engine/recentvalues.h"
#include "engine/specialfunctions.h"

namespace {

// Abramowitz and Stegun, Handbook of Mathematical Functions, formula 6.1.34:
// the coefficients c(1..26) of 1/Gamma(z) = sum c(k) z^k, exactly as printed
// to 16 decimals (not recomputed); index 0 is unused.
const double c[27] = {0,
                      1.0000000000000000,  0.5772156649015329,  -0.6558780715202538,
                      -0.0420026350340952, 0.1665386113822915,  -0.0421977345555443,
                      -0.0096219715278770, 0.0072189432466630,  -0.0011651675918591,
                      -0.0002152416741149, 0.0001280502823882,  -0.0000201348547807,
                      -0.0000012504934821, 0.0000011330272320,  -0.0000002056338417,
                      0.0000000061160950,  0.0000000050020075,  -0.0000000011812746,
                      0.0000000001043427,  0.0000000000077823,  -0.0000000000036968,
                      0.0000000000005100,  -0.0000000000000206, -0.0000000000000054,
                      0.0000000000000014,  0.0000000000000001};

constexpr int kSeriesTerms = 40;

// (A - 1)! for a whole A.
Double factorial(Double A) {
    Double G = 1;
    for (Double j = 2; j <= A - 1 && !std::isinf(G); j = toDouble(j + 1)) G = toDouble(j * G);
    return G;
}

// Gamma(A) for an A with a fraction, by the recurrence down to (0, 1).
Double gammaOfFraction(Double A) {
    Double z = A;
    Double P = 1;
    if (A > 1) {
        const Double t = toDouble(truncation(A));
        for (Double j = 1; j <= t && !std::isinf(P); j = toDouble(j + 1)) P = toDouble((A - j) * P);
        z = toDouble(A - t);
    }
    Double S = 0;
    for (int j = 26; j >= 1; --j) S = toDouble(z * (S + c[j]));
    Double G = toDouble(1 / S);
    if (A > 1) G = toDouble(P * G);
    return G;
}

Double computeCompleteGamma(Single a) {
    const Double A = toDouble(fabsl(a));
    return A == truncation(A) ? factorial(A) : gammaOfFraction(A);
}

}  // namespace

// A gamma variable asks for Gamma(k) of the same k in every iteration, and
// the recurrence costs one multiplication per unit of k: recent values are
// kept.
Double completeGamma(Single a) {
    static thread_local RecentValues<Double> recent;
    return recent.get(bitsOf(a), [a] { return computeCompleteGamma(a); });
}

Single gammaFunctionWith(Single x, Single a, Double G) {
    if (x == 0) return toSingle(G);
    const Double A = toDouble(fabsl(a));
    Double term = 1;
    Double sum = 1;
    for (int j = 1; j <= kSeriesTerms; ++j) {
        term = toDouble(x * term / (j + A));
        sum = toDouble(sum + term);
        if (fabsl(term) < 1e-9f) break;
    }
    const Double H = toDouble(power(x, A) / A * exponential(-x) * sum);
    return toSingle(H / G);
}

Single gammaFunction(Single x, Single a) { return gammaFunctionWith(x, a, completeGamma(a)); }
