#pragma once
// The elementary functions of the engine with the edge conventions its
// models rely on. Arguments and results are extended; callers round a
// result to single when they store it.
#include <cmath>

#include "extended.h"

// x itself for x < 0.
inline extended squareRoot(extended x) { return x < 0 ? x : sqrtl(x); }

// 0 for x <= 0 and for non-finite or subnormal (as an extended) x.
inline extended naturalLog(extended x) { return (x > 0 && std::fpclassify(x) == FP_NORMAL) ? logl(x) : 0; }

// e^x for x at or below this lies far below half the least subnormal
// extended (2^-16446, near e^-11399.6), so expl returns +0 there. Those
// arguments are answered here: the library's handling of an underflow (its
// error-reporting wrapper saves and restores the floating-point environment)
// costs several times expl itself, and DESIGN searches ask for such values
// millions of times.
constexpr extended kExponentialIsZeroBelow = -11500;

inline extended exponential(extended x) { return x <= kExponentialIsZeroBelow ? 0 : expl(x); }

// x with its fraction removed, toward zero.
inline extended truncation(extended x) { return truncl(x); }

extended power(extended base, extended exponent);
