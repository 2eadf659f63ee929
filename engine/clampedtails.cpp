// GAMMA, with A = k and L = ln r:
//
//   cdf = r^A / A * e^-r * S / Gamma(k), S = 1 + t(1) + ... + t(40),
//   t(j) = r^j / ((A + 1) ... (A + j)) <= (r / (A + 1))^j, so
//   ln cdf <= A L - ln A - r + ln 41 + 40 max(0, L - ln(A + 1)) - ln Gamma(k)
//   (Gamma(k) the double the model divides by; the series may stop early,
//   which only makes S smaller);
//
//   pdf = r^(k-1) * u * e^-r / Gamma(k), the single Gamma(k) where that is
//   finite, else e^((k-1) L - r - lgammal(k)) * u, so
//   ln pdf <= (k - 1) L + ln u - r - ln(that divisor).
//
// Every factor and partial product of the full computation is positive, and
// its rounding (some hundred roundings of at most 2^-53 each) moves the
// result by a factor of less than 1 + 1e-12; the bounds must lie a whole
// unit below ln 1.5e-7 and ln 1e-4. The guards keep every step of the full
// computation finite: r^A and r^(k-1) below e^11000 (the extended range ends
// near e^11356) and the series terms below e^700 (the double range ends near
// e^709.78), so its cdf is the series' own and never the log-space one.
//
// WEIBUL, with E = (x / u)^k as a single, t = e^-E as a single:
//
//   cdf = 1 - t, pdf = E k t / x.
//
// Once E >= 30, t <= 9.4e-14, so 1 - t is the single 1, at the upper clamp;
// E t stays below 2.9e-12 (E e^-E falls beyond E = 1, and where t is
// subnormal or 0 the product is smaller still), so the pdf lies below the
// floor while k / x <= 1e6. E >= 30 holds where k ln(x / u) >= ln 30 + 1e-6,
// that is x / u >= e^((ln 30 + 1e-6) / k); E stays a finite single where
// x / u <= e^(ln 3e38 / k). The margin of 1e-6 in the exponent dwarfs the
// relative error of the power (below 1e-15) and of the two bounds.
#include "engine/clampedtails.h"

#include <cmath>

#include "engine/recentvalues.h"
#include "textlayer/extended.h"

namespace {

constexpr extended kLnTermCount = 3.7136L;          // above ln 41
constexpr extended kCdfLimit = -15.7126L - 1;       // ln 1.5e-7 = -15.71263..., less a unit
constexpr extended kPdfLimit = -9.2103L - 1;        // ln 1e-4 = -9.21034..., less a unit
constexpr extended kPowerRange = 11000;
constexpr extended kTermRange = 700;
constexpr Single kLargestShape = 171;  // beyond it the model may take its log-space cdf

// The logarithms that depend on the model alone.
struct ModelLogs {
    extended lnA;
    extended lnAPlus1;
    extended lnCdfDivisor;
    extended lnPdfDivisor;
    extended lnU;
};

ModelLogs modelLogs(Single u, Single k, Double completeGammaK) {
    const Single singleGammaK = toSingle(completeGammaK);
    ModelLogs logs;
    logs.lnA = logl(k);
    logs.lnAPlus1 = logl(1 + k);
    logs.lnCdfDivisor = logl(completeGammaK);
    logs.lnPdfDivisor = std::isinf(singleGammaK) ? lgammal(k) : logl(singleGammaK);
    logs.lnU = logl(u);
    return logs;
}

// A variable keeps its shape for the whole case and its scale for a set (or
// a DESIGN trial): recent models are kept. Gamma(k) follows from k.
ModelLogs recentModelLogs(Single u, Single k, Double completeGammaK) {
    static thread_local RecentValues<ModelLogs> recent;
    return recent.get(bitsOf(k) << 32 | bitsOf(u),
                      [u, k, completeGammaK] { return modelLogs(u, k, completeGammaK); });
}

// The range of x / u in which a WEIBUL model of shape k is surely clamped.
struct WeibullRange {
    extended lowest;
    extended highest;
};

constexpr extended kExponentMargin = 1e-6L;
constexpr extended kSingleRange = 3e38L;       // below the largest single, 3.4028e38
constexpr extended kMostShapePerPoint = 1e6L;  // k / x, keeping E k t / x below 2.9e-6

WeibullRange weibullRange(Single k) {
    return {expl((logl(30) + kExponentMargin) / k), expl(logl(kSingleRange) / k)};
}

// A variable keeps its shape for the whole case: recent shapes are kept.
WeibullRange recentWeibullRange(Single k) {
    static thread_local RecentValues<WeibullRange> recent;
    return recent.get(bitsOf(k), [k] { return weibullRange(k); });
}

}  // namespace

bool gammaTailIsClamped(Single r, Single u, Single k, Double completeGammaK) {
    if (!(r > 0) || std::isinf(r) || !(u > 0) || std::isinf(u) || !(k > 0) || !(k <= kLargestShape)) return false;
    if (!(completeGammaK > 0) || std::isinf(completeGammaK)) return false;
    const ModelLogs logs = recentModelLogs(u, k, completeGammaK);
    const extended L = logl(r);
    const extended A = k;
    const extended growth = std::fmax(0, L - logs.lnAPlus1);
    if (!(A * L < kPowerRange) || !(fabsl((A - 1) * L) < kPowerRange) || !(40 * growth < kTermRange)) return false;
    const extended cdfBound = A * L - logs.lnA - r + kLnTermCount + 40 * growth - logs.lnCdfDivisor;
    const extended pdfBound = (A - 1) * L + logs.lnU - r - logs.lnPdfDivisor;
    return cdfBound < kCdfLimit && pdfBound < kPdfLimit;
}

bool weibullTailIsClamped(Single x, Single u, Single k) {
    if (!(x > 0) || std::isinf(x) || !(u > 0) || std::isinf(u) || !(k > 0) || std::isinf(k)) return false;
    if (!(k / x <= kMostShapePerPoint)) return false;
    const extended quotient = x / u;  // the base of the model's power
    const WeibullRange range = recentWeibullRange(k);
    return quotient >= range.lowest && quotient <= range.highest;
}
