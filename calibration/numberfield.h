#pragma once
// A number given on the command line or in a weights file: the whole text
// as a finite number (no blanks, nothing after it).
#include "textlayer/textops.h"

namespace calibration {

bool finiteNumber(const Text& text, double& value);

}  // namespace calibration
