/*
 * Sizes the per-variable rows of the case record together, so that one slot number is valid in all
 * of them.
 */
#include "caseinput/casedata.h"

#include <algorithm>

namespace {
constexpr int kMinimumSlots = 4;
}

CaseData::CaseData() { ensureSlots(kMinimumSlots); }

int CaseData::slots() const { return static_cast<int>(bias.size()) - 1; }

void CaseData::ensureSlots(int count) {
    // One element more than the slots, as index 0 is unused: a count of 6 gives size 7.
    int wanted = std::max(count, kMinimumSlots) + 1;
    // The size of bias stands for every row, so no row may be resized elsewhere.
    if (static_cast<int>(bias.size()) >= wanted) return;
    std::size_t n = static_cast<std::size_t>(wanted);
    varName.resize(n);
    nameField.resize(n);
    distName.resize(n);
    distField.resize(n);
    distCode.resize(n, 0);
    for (auto* row : {&bias, &cov, &partialFactor, &nominal, &modelBias, &modelCov, &meanValue,
                      &scaleU, &shapeK, &muStar, &sigStar, &alpha, &xStar, &xStarPrev,
                      &cdfAtCheck, &pdfAtCheck})
        row->resize(n, 0.0f);
    sign.resize(n, -1.0f);
    sign[1] = 1.0f;
}
