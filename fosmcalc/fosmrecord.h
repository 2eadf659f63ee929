#pragma once
// The record of one fosmcalc run: the counts of the case under way, its
// per-variable rows, and the sums and index of the set under way. It is never
// cleared: what a case or set does not overwrite keeps its earlier value.
#include <cstdint>
#include <vector>

#include "textlayer/extended.h"

namespace fosm {

// The file numbers of a run.
constexpr int kCaseFile = 1;
constexpr int kIndexFile = 2;

struct FosmRecord {
    FosmRecord();

    // Grows every per-variable row so that slots 1 .. count exist. Rows never
    // shrink and always hold at least 4 slots; new slots start at 0.
    void ensureSlots(int count);

    std::int16_t caseCount = 0;
    std::int16_t varCount = 0;
    std::int16_t typeCode = 0;
    std::int16_t setCount = 0;

    // Per-variable rows, indexed 1 .. varCount; index 0 is unused.
    std::vector<Single> bias;
    std::vector<Single> cov;
    std::vector<Single> partialFactor;
    std::vector<Single> nominal;
    std::vector<Single> fosmMean;
    std::vector<Single> fosmSd;
    std::vector<Single> fosmVar;

    Single factoredSum = 0.0f;
    Single loadMeanSum = 0.0f;
    Single varianceSum = 0.0f;
    Single fosmBeta = 0.0f;
};

}  // namespace fosm
