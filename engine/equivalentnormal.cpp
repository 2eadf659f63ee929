// equivalentNormal: evaluates variable varIndex at its checking point
// x = xStar, leaves the cdf and pdf there in cdfValue and pdfValue, and for
// codes 3 to 6 replaces the variable by the normal with the same cdf and pdf
// at x. NORMAL (and every code outside 2 to 6) keeps its mean and standard
// deviation; LOGNOR has the closed form. For the others the cdf is clamped
// to [1.5e-7, 1 - 1.5e-7] before it is inverted and the pdf floored at 1e-4;
// a new equivalent mean that is not positive is rejected (updateRejected)
// and the previous mu* and sig* stay.
#include <cmath>

#include "distributioncodes.h"
#include "elementary.h"
#include "engine.h"
#include "equivalentnormal.h"
#include "clampedtails.h"
#include "recentvalues.h"
#include "specialfunctions.h"

namespace {

// ln Gamma(k) above which Gamma(k) is beyond the double range.
constexpr extended kLogDoubleMax = 709.78;

void normal(CaseData& data, float x, float u, float k, bool withCdfAndPdf) {
    if (!withCdfAndPdf) return;
    const float z = (static_cast<extended>(x) - u) / k;
    data.cdfValue = normalCdf(z);
    data.pdfValue = toSingle((kDensityConstant / static_cast<extended>(k)) *
                             exponential(-0.5 * static_cast<extended>(z) * z));
}

void lognormal(CaseData& data, int i, float x, float u, float k, bool withCdfAndPdf) {
    const extended lnX = naturalLog(x);
    if (withCdfAndPdf) {
        const float z = (lnX - u) / k;
        data.cdfValue = normalCdf(z);
        data.pdfValue = toSingle(kDensityConstant / (static_cast<extended>(k) * x) *
                                 exponential(-0.5 * static_cast<extended>(z) * z));
    }
    data.sigStar[i] = toSingle(static_cast<extended>(x) * k);
    data.muStar[i] = toSingle((1 - lnX + u) * x);
}

// The 40-term cdf and the closed-form pdf of the gamma model; where the
// single Gamma(k) or the double range of the incomplete form overflows,
// the same quantities are formed in log space instead.
void gamma(CaseData& data, float x, float u, float k) {
    const float r = static_cast<extended>(x) * u;
    const double gammaK = completeGamma(k);
    if (data.skipClampedTails && gammaTailIsClamped(r, u, k, gammaK)) {
        // Both values lie below the clamp and the floor, which matchNormal
        // then puts in their place, whatever they are exactly.
        data.cdfValue = 0;
        data.pdfValue = 0;
        return;
    }
    const float completeGammaK = gammaFunctionWith(data.gammaZero, k, gammaK);
    data.cdfValue = gammaFunctionWith(r, k, gammaK);
    // ln Gamma(k) stays below 709.78 for every single k up to 171.
    if (r > 0 && (!std::isfinite(data.cdfValue) || (k > 171 && lgammal(k) > kLogDoubleMax)))
        data.cdfValue = toSingle(regularizedGammaAccurate(k, r));
    if (r > 0 && std::isinf(completeGammaK)) {
        data.pdfValue = toSingle(u * exponential((static_cast<extended>(k) - 1) * logl(r) - r - lgammal(k)));
    } else {
        data.pdfValue = toSingle(power(r, static_cast<extended>(k) - 1) * u * exponential(-static_cast<extended>(r)) /
                                 completeGammaK);
    }
}

void gumbel(CaseData& data, float x, float u, float k) {
    const float e = exponential(-static_cast<extended>(k) * (static_cast<extended>(x) - u));
    if (e <= 7.5e-7f) {
        // Far in the upper tail exp(-e) is 1 - e + e^2/2 - ...
        data.cdfValue = toSingle(1 - (static_cast<extended>(e) - static_cast<extended>(e) * e / 2));
        data.pdfValue = toSingle(static_cast<extended>(data.cdfValue) * (static_cast<extended>(e) * k));
    } else {
        data.cdfValue = toSingle(exponential(-static_cast<extended>(e)));
        data.pdfValue = toSingle(static_cast<extended>(e) * k * data.cdfValue);
    }
}

void frechet(CaseData& data, float x, float u, float k) {
    const float e = power(static_cast<extended>(u) / x, k);
    data.cdfValue = toSingle(exponential(-static_cast<extended>(e)));
    data.pdfValue = toSingle(static_cast<extended>(e) * data.cdfValue * k / x);
}

void weibull(CaseData& data, float x, float u, float k) {
    if (data.skipClampedTails && weibullTailIsClamped(x, u, k)) {
        // The cdf at the upper clamp and the pdf below the floor, which
        // matchNormal then puts in their place.
        data.cdfValue = 1;
        data.pdfValue = 0;
        return;
    }
    const float e = power(static_cast<extended>(x) / u, k);
    const float t = exponential(-static_cast<extended>(e));
    data.pdfValue = toSingle(static_cast<extended>(e) * k * t / x);
    data.cdfValue = toSingle(1 - static_cast<extended>(t));
}

// The standard normal quantile zStar of a cdf and the standard deviation s
// of the normal with that cdf and the pdf at the same point.
struct NormalMatch {
    float zStar;
    float s;
};

NormalMatch normalMatching(float cdf, float pdf) {
    const float zStar = inverseNormal(cdf);
    const float s = exponential(-static_cast<extended>(zStar) * zStar / 2) * kDensityConstant / pdf;
    return {zStar, s};
}

// Far in a tail the cdf is clamped and the pdf floored, so the same pair
// comes back again and again (in most iterations of a DESIGN search that
// misses its target): recent pairs are kept.
NormalMatch recentNormalMatching(float cdf, float pdf) {
    static thread_local RecentValues<NormalMatch> recent;
    return recent.get(bitsOf(cdf) << 32 | bitsOf(pdf), [cdf, pdf] { return normalMatching(cdf, pdf); });
}

// The normal with the clamped cdf and floored pdf of the variable at x.
void matchNormal(CaseData& data, int i, float x) {
    if (data.cdfValue < 1.5e-7f) {
        data.cdfValue = 1.5e-7f;
    } else if (1 - static_cast<extended>(data.cdfValue) < 1.5e-7f) {
        data.cdfValue = toSingle(1 - static_cast<extended>(1.5e-7f));
    }
    if (data.pdfValue < 1e-4f) data.pdfValue = 1e-4f;
    const auto [zStar, s] = recentNormalMatching(data.cdfValue, data.pdfValue);
    const float m = static_cast<extended>(x) - static_cast<extended>(s) * zStar;
    data.updateRejected = !(m > 0);
    if (data.updateRejected) return;
    data.muStar[i] = m;
    data.sigStar[i] = s;
}

}  // namespace

void updateEquivalentNormal(CaseData& data, bool withCdfAndPdf) {
    const int i = static_cast<int>(data.varIndex);
    const float x = data.xStar[i];
    const float u = data.scaleU[i];
    const float k = data.shapeK[i];
    data.updateRejected = false;
    switch (data.distCode[i]) {
        case kLognormal: lognormal(data, i, x, u, k, withCdfAndPdf); return;
        case kGamma: gamma(data, x, u, k); break;
        case kGumbel: gumbel(data, x, u, k); break;
        case kFrechet: frechet(data, x, u, k); break;
        case kWeibull: weibull(data, x, u, k); break;
        default: normal(data, x, u, k, withCdfAndPdf); return;
    }
    matchNormal(data, i, x);
}

void equivalentNormal(CaseData& data) { updateEquivalentNormal(data, true); }
