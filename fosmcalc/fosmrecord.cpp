/*
 * Sizes the record's rows together, so one slot number is valid in all of them.
 */
#include "fosmcalc/fosmrecord.h"

#include <algorithm>

namespace fosm {

namespace {
// The index reads slot 1 even when a case has no variables.
constexpr int kMinimumSlots = 4;
}

FosmRecord::FosmRecord() { ensureSlots(kMinimumSlots); }

void FosmRecord::ensureSlots(int count) {
    // One extra for unused slot 0: counts of -3 and 2 both give 5 elements.
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, kMinimumSlots)) + 1;
    for (auto* row : {&bias, &cov, &partialFactor, &nominal, &fosmMean, &fosmSd, &fosmVar})
        if (row->size() < wanted) row->resize(wanted, 0.0f);
}

}  // namespace fosm
