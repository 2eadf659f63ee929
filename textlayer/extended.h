#pragma once
// The arithmetic of the whole suite: expressions are combined in the 80-bit
// extended format and rounded once, to single, when a result is stored.
#include <limits>

using extended = long double;
static_assert(std::numeric_limits<extended>::digits == 64,
              "extended must be the x87 80-bit format with a 64-bit significand");

// Stores an extended result into a single-precision variable: one rounding,
// to nearest with ties to even; beyond the single range it is an infinity.
inline float toSingle(extended value) { return static_cast<float>(value); }
