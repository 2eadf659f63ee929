/*
 * Sums the factored nominals and derives variable 1's nominal: 0.3 * 1.2 + 0.7 * 1.6 = 1.48, and
 * 1.48 / 0.9 rounds to 1.644.
 */
#include "caseinput/factoredsum.h"

#include "caseinput/round3.h"
#include "textlayer/extended.h"

Single factoredSum(const CaseData& data) {
    Single sum = 0.0f;
    for (int i = 2; i <= data.varCount; ++i) {
        std::size_t slot = static_cast<std::size_t>(i);
        sum = toSingle(data.nominal[slot] * data.partialFactor[slot] + sum);
    }
    return sum;
}

Single derivedResistance(const CaseData& data) { return round3(toSingle(factoredSum(data) / data.partialFactor[1])); }
