// equivalentNormal: evaluates variable varIndex at its checking point
// x = xStar, leaves the cdf and pdf there in cdfValue and pdfValue, and for
// codes 3 to 6 replaces the variable by the normal with the same cdf and pdf
// at x. NORMAL (and every code outside 2 to 6) keeps its mean and standard
// deviation; LOGNOR has the closed form. For the others the cdf is clamped
// to [1.5e-7, 1 - 1.5e-7] before it is inverted and the pdf floored at 1e-4;
// a new equivalent mean that is not positive is rejected (updateRejected)
// and the previous mu* and sig* stay.
#include <cmath>

#include "caseinput/distributioncodes.h"
#include "engine/clampedtails.h"
#include "engine/elementary.h"
#include "engine/engine.h"
#include "engine/equivalentnormal.h"
#include "engine/recentvalues.h"
#include "engine/specialfunctions.h"

namespace {

// ln Gamma(k) above which Gamma(k) is beyond the double range.
constexpr extended kLogDoubleMax = 709.78;

// The clamp of the cdf at either end and the floor of the pdf.
constexpr Single kCdfClamp = 1.5e-7f;
constexpr Single kPdfFloor = 1e-4f;

void normal(CaseData& data, Single x, Single u, Single k, bool withCdfAndPdf) {
    if (!withCdfAndPdf) return;
    const Single z = toSingle((x - u) / k);
    data.cdfValue = normalCdf(z);
    data.pdfValue = toSingle((kDensityConstant / k) * exponential(-0.5 * z * z));
}

void lognormal(CaseData& data, int i, Single x, Single u, Single k, bool withCdfAndPdf) {
    const extended lnX = naturalLog(x);
    if (withCdfAndPdf) {
        const Single z = toSingle((lnX - u) / k);
        data.cdfValue = normalCdf(z);
        data.pdfValue = toSingle(kDensityConstant / (k * x) * exponential(-0.5 * z * z));
    }
    data.sigStar[i] = toSingle(x * k);
    data.muStar[i] = toSingle((1 - lnX + u) * x);
}

// The 40-term cdf and the closed-form pdf of the gamma model; where the
// single Gamma(k) or the double range of the incomplete form overflows,
// the same quantities are formed in log space instead.
void gamma(CaseData& data, Single x, Single u, Single k) {
    const Single r = toSingle(x * u);
    const Double gammaK = completeGamma(k);
    if (data.skipClampedTails && gammaTailIsClamped(r, u, k, gammaK)) {
        // Both values lie below the clamp and the floor, which matchNormal
        // then puts in their place, whatever they are exactly.
        data.cdfValue = 0;
        data.pdfValue = 0;
        return;
    }
    const Single completeGammaK = gammaFunctionWith(data.gammaZero, k, gammaK);
    data.cdfValue = gammaFunctionWith(r, k, gammaK);
    // ln Gamma(k) stays below 709.78 for every single k up to 171.
    if (r > 0 && (!std::isfinite(data.cdfValue) || (k > 171 && lgammal(k) > kLogDoubleMax)))
        data.cdfValue = toSingle(regularizedGammaAccurate(k, r));
    if (r > 0 && std::isinf(completeGammaK)) {
        data.pdfValue = toSingle(u * exponential((k - 1) * logl(r) - r - lgammal(k)));
    } else {
        data.pdfValue = toSingle(power(r, k - 1) * u * exponential(-r) / completeGammaK);
    }
}

void gumbel(CaseData& data, Single x, Single u, Single k) {
    const Single e = toSingle(exponential(-k * (x - u)));
    if (e <= 7.5e-7f) {
        // Far in the upper tail exp(-e) is 1 - e + e^2/2 - ...
        data.cdfValue = toSingle(1 - (e - e * e / 2));
        data.pdfValue = toSingle(data.cdfValue * (e * k));
    } else {
        data.cdfValue = toSingle(exponential(-e));
        data.pdfValue = toSingle(e * k * data.cdfValue);
    }
}

void frechet(CaseData& data, Single x, Single u, Single k) {
    const Single e = toSingle(power(u / x, k));
    data.cdfValue = toSingle(exponential(-e));
    data.pdfValue = toSingle(e * data.cdfValue * k / x);
}

void weibull(CaseData& data, Single x, Single u, Single k) {
    if (data.skipClampedTails && weibullTailIsClamped(x, u, k)) {
        // The cdf at the upper clamp and the pdf below the floor, which
        // matchNormal then puts in their place.
        data.cdfValue = 1;
        data.pdfValue = 0;
        return;
    }
    const Single e = toSingle(power(x / u, k));
    const Single t = toSingle(exponential(-e));
    data.pdfValue = toSingle(e * k * t / x);
    data.cdfValue = toSingle(1 - t);
}

// The standard normal quantile zStar of a cdf and the standard deviation s
// of the normal with that cdf and the pdf at the same point.
struct NormalMatch {
    Single zStar;
    Single s;
};

NormalMatch normalMatching(Single cdf, Single pdf) {
    const Single zStar = inverseNormal(cdf);
    const Single s = toSingle(exponential(-zStar * zStar / 2) * kDensityConstant / pdf);
    return {zStar, s};
}

// Far in a tail the cdf is clamped and the pdf floored, so the same pair
// comes back again and again (in most iterations of a DESIGN search that
// misses its target): recent pairs are kept.
NormalMatch recentNormalMatching(Single cdf, Single pdf) {
    static thread_local RecentValues<NormalMatch> recent;
    return recent.get(bitsOf(cdf) << 32 | bitsOf(pdf), [cdf, pdf] { return normalMatching(cdf, pdf); });
}

// The normal with the clamped cdf and floored pdf of the variable at x.
void matchNormal(CaseData& data, int i, Single x) {
    if (data.cdfValue < kCdfClamp) {
        data.cdfValue = kCdfClamp;
    } else if (1 - data.cdfValue < kCdfClamp) {
        data.cdfValue = toSingle(1 - kCdfClamp);
    }
    if (data.pdfValue < kPdfFloor) data.pdfValue = kPdfFloor;
    const auto [zStar, s] = recentNormalMatching(data.cdfValue, data.pdfValue);
    const Single m = toSingle(x - s * zStar);
    data.updateRejected = !(m > 0);
    if (data.updateRejected) return;
    data.muStar[i] = m;
    data.sigStar[i] = s;
}

}  // namespace

void updateEquivalentNormal(CaseData& data, bool withCdfAndPdf) {
    const int i = static_cast<int>(data.varIndex);
    const Single x = data.xStar[i];
    const Single u = data.scaleU[i];
    const Single k = data.shapeK[i];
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
