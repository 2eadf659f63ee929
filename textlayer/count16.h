#pragma once
#include <cstdint>
#include "textlayer/extended.h"

// A number decoded into a 16-bit count: rounded to nearest, ties to even,
// then taken modulo 65536 as a two's-complement value. Defined for every
// magnitude (2^127 gives 0); not-a-number and infinities give 0.
std::int16_t toCount16(extended value);
