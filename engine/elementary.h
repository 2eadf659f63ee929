#pragma once
// The elementary functions of the engine with the edge conventions its
// models rely on. Arguments and results are extended; callers round a
// result to single when they store it.
#include "extended.h"

extended squareRoot(extended x);    // x itself for x < 0
extended naturalLog(extended x);    // 0 for x <= 0, non-finite or subnormal x
extended exponential(extended x);   // e^x
extended power(extended base, extended exponent);
extended truncation(extended x);    // fraction removed, toward zero
