#include "fosmcalc/fosmindex.h"

#include <cmath>

#include "caseinput/casedata.h"
#include "fosmcalc/countrange.h"
#include "textlayer/extended.h"

namespace fosm {

namespace {

// s(j) under type code 7: a variable with a zero factor drops out of the mean
// of G but still adds its variance.
Single factorSign(Single factor) {
    if (factor > 0.0f) return 1.0f;
    if (factor < 0.0f) return -1.0f;
    return 0.0f;
}

// Xn(1) such that partialFactor(1) * Xn(1) is the sum of partialFactor(j) *
// Xn(j) over the other variables; no flag guards it and it is not rounded, so
// a zero partialFactor(1) gives an infinite or undefined value.
void deriveResistance(FosmRecord& r) {
    r.factoredSum = 0.0f;
    for (std::int16_t j : countRange(2, r.varCount))
        r.factoredSum = toSingle(r.nominal[j] * r.partialFactor[j] + r.factoredSum);
    r.nominal[1] = toSingle(r.factoredSum / r.partialFactor[1]);
}

void computeMoments(FosmRecord& r) {
    for (std::int16_t j : countRange(1, r.varCount)) {
        r.fosmMean[j] = toSingle(r.bias[j] * r.nominal[j]);
        r.fosmSd[j] = toSingle(r.cov[j] * r.fosmMean[j]);
        r.fosmVar[j] = toSingle(r.fosmSd[j] * r.fosmSd[j]);
    }
}

// The sums over the loads, j ascending, each new term added to the running sum.
void sumLoads(FosmRecord& r) {
    r.loadMeanSum = 0.0f;
    r.varianceSum = 0.0f;
    for (std::int16_t j : countRange(2, r.varCount)) {
        if (r.typeCode == kDerivedResistanceType)
            r.loadMeanSum = toSingle(factorSign(r.partialFactor[j]) * r.fosmMean[j] + r.loadMeanSum);
        else
            r.loadMeanSum = toSingle(r.fosmMean[j] + r.loadMeanSum);
        r.varianceSum = toSingle(r.fosmVar[j] + r.varianceSum);
    }
}

// The variance of variable 1 enters even under type code 7. The sum under the
// root, the root, the difference and the quotient stay in extended precision.
void computeBeta(FosmRecord& r) {
    const extended spread = std::sqrt(r.varianceSum + r.fosmVar[1]);
    r.fosmBeta = toSingle((r.fosmMean[1] - r.loadMeanSum) / spread);
}

}  // namespace

void computeFosmIndex(FosmRecord& record) {
    if (record.typeCode == kDerivedResistanceType) deriveResistance(record);
    computeMoments(record);
    sumLoads(record);
    computeBeta(record);
}

}  // namespace fosm
