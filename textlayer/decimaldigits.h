#pragma once
// The decimal digits of an extended value, from which the mask formatter and
// the number texts write every number.
#include <cstdint>
#include "textlayer/extended.h"

// 18 significant digits of a magnitude: value = 0.d1d2...d18 x 10^exponent.
struct DecimalDigits {
    bool negative = false;
    std::int16_t exponent = 1;
    char digits[19] = {};  // d1..d19 as characters '0'..'9'; d19 is always '0'
};
DecimalDigits decimalDigits(extended value);
