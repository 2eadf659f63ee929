// solveShape: the shape of a FRECHE or WEIBUL model from its C.O.V. V. With
// w = 1/k the model's C.O.V. is
//   sqrt(Gamma(1 + 2 s w) - Gamma(1 + s w)^2) / Gamma(1 + s w),
// s = -1 for FRECHE and +1 for WEIBUL; both grow with w. From the start
// value w is scaled by 1.2 (C.O.V. too small) or 0.8 (too large) until the
// target is bracketed, then the bracket is halved, until the difference is
// below 1e-6. With single Gamma values the trial C.O.V. moves in steps that
// can be coarser than that window for small V, so the search stops after
// kMaxEvaluations evaluations with the w of the last one. A not-a-number
// difference stops it at once.
#include "engine/shapesolver.h"

#include <cmath>

#include "engine/elementary.h"
#include "engine/recentvalues.h"
#include "engine/specialfunctions.h"

namespace {

constexpr int kMaxEvaluations = 1000;

// The search for one sign, start value and target.
Single searchShape(const CaseData& data, int sign, Single start, Single V) {
    Single w = start;
    Single high = 0;
    Single low = 0;
    for (int evaluation = 1; evaluation <= kMaxEvaluations; ++evaluation) {
        const Single a1 = toSingle(1 + sign * w);
        const Single a2 = toSingle(1 + sign * 2 * w);
        const Single G1 = gammaFunction(data.gammaZero, a1);
        const Single G2 = gammaFunction(data.gammaZero, a2);
        const Single trial = toSingle(squareRoot(G2 - G1 * G1) / G1);
        const Single d = toSingle(trial - V);
        if (!(fabsl(d) >= 1e-6) || evaluation == kMaxEvaluations) break;
        if (d < 0) {
            low = w;
        } else {
            high = w;
        }
        if (low > 0 && high > 0) {
            w = toSingle((high + low) / 2);
        } else if (low > 0) {
            w = toSingle(1.2f * low);
        } else {
            w = toSingle(0.8f * high);
        }
    }
    return w;
}

}  // namespace

// Every set of a case fits its FRECHE and WEIBUL variables again for the
// same C.O.V.: recent shapes are kept, one table per sign, keyed by the
// start and the target.
Single solveShape(const CaseData& data, int sign, Single start, Single V) {
    static thread_local RecentValues<Single> recent[2];
    const std::uint64_t key = bitsOf(start) << 32 | bitsOf(V);
    return recent[sign > 0 ? 1 : 0].get(key, [&] { return searchShape(data, sign, start, V); });
}
