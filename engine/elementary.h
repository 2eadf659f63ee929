#pragma once
// The elementary functions of the engine with the edge conventions its
// models rely on. Arguments and results are extended; callers round a
// result to single when they store it.
#include <cmath>
#include <limits>

#include "textlayer/extended.h"

// x itself for x < 0.
inline extended squareRoot(extended x) { return x < 0 ? x : sqrtl(x); }

// 0 for x <= 0 and for non-finite or subnormal (as an extended) x.
inline extended naturalLog(extended x) { return (x > 0 && std::fpclassify(x) == FP_NORMAL) ? logl(x) : 0; }

// e^x for x at or below the first bound lies below half the least subnormal
// extended (e^-11400 is near 2^-16446.7, the half 2^-16446), so expl returns
// +0 there; at or above the second it lies far above the largest extended
// (near e^11356.5), so expl returns +infinity. Those arguments are answered here:
// the library's handling of an underflow or overflow (its error-reporting
// wrapper saves and restores the floating-point environment) costs several
// times expl itself, and DESIGN searches ask for such values millions of
// times.
constexpr extended kExponentialIsZeroBelow = -11400;
constexpr extended kExponentialIsInfiniteAbove = 11400;

inline extended exponential(extended x) {
    if (x <= kExponentialIsZeroBelow) return 0;
    if (x >= kExponentialIsInfiniteAbove) return std::numeric_limits<extended>::infinity();
    return expl(x);
}

// x with its fraction removed, toward zero.
inline extended truncation(extended x) { return truncl(x); }

// Whether x, of magnitude below 2^62, is a whole number. Adding 1.5 * 2^63
// lands in the binade whose unit is 1, so the sum is x rounded to a whole
// number (in the default rounding mode) and taking the constant away again
// is exact; truncl would switch the rounding mode twice, which costs more
// than the power it guards.
constexpr extended kWholeTestLimit = 4611686018427387904.0L;  // 2^62
inline bool isWhole(extended x) {
    constexpr extended kRounder = 13835058055282163712.0L;  // 1.5 * 2^63
    return (x + kRounder) - kRounder == x;
}

extended power(extended base, extended exponent);
