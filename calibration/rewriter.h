#pragma once
// The calibrated case file: the case file's bytes with each calibrated
// factor's field, in the variable lines of that name in the taking-part
// cases, replaced by its rounded value; every other byte as it was. The
// fields are those the reader recorded (offset and length in the file).
#include <cstdint>
#include <functional>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/linereader.h"
#include "calibration/study.h"
#include "textlayer/textops.h"

namespace calibration {

struct FieldReplacement {
    std::int64_t offset = 0;
    std::size_t length = 0;
    Text text;
};

// The replacements in the order of the file.
std::vector<FieldReplacement> factorReplacements(const Study& study, const FactorPlan& plan,
                                                 const std::vector<FactorResult>& factors);

using WriteText = std::function<void(const Text& text)>;

// Copies the source block by block, each replaced field's bytes given way to
// its text.
void copyWithReplacements(const ReadBytes& read, const WriteText& write,
                          const std::vector<FieldReplacement>& replacements);

}  // namespace calibration
