#pragma once
#include "textlayer/extended.h"

// Scales a value by 10^n (n may be negative) the one way the text layer does:
// the exact 10^(n mod 8) times the extended powers 10^(8*2^i) for the set bits
// of n div 8, each product rounded to extended, then one multiplication or
// division of the value.
extended scaleByPowerOfTen(extended value, int n);
