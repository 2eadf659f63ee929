#pragma once
// A number given on the command line or in a weights file: the whole text
// as a finite decimal number (no blanks, nothing after it, no hexadecimal);
// one below the normal doubles is read as the nearest double.
#include "textlayer/textops.h"

namespace calibration {

bool finiteNumber(const Text& text, double& value);

}  // namespace calibration
