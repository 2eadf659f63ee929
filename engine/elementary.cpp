// The elementary functions of the engine (all but the power are inline in
// elementary.h): square root, natural logarithm, exponential, power and
// truncation, all in extended precision (sqrtl, logl, expl, truncl), with the
// conventions that keep the engine going on any input instead of stopping it:
//   square root of a negative x   -> x itself
//   logarithm of x <= 0, of an infinity, a not-a-number or a value that is
//   subnormal as an extended      -> 0 (so the single 1e-40 still has -92.1034)
//   power B^E: E = 0 -> 1; B = 0 -> 0 for E > 0, not-a-number for E < 0;
//   B < 0 -> E rounded to the nearest integer (ties to even), sign by its
//   parity; a whole E below 65536 in magnitude by repeated squaring from the
//   lowest bit up (a negative one as the reciprocal); any other E as
//   e^(E * ln B) with the logarithm above.
#include "engine/elementary.h"

#include <cmath>
#include <limits>

namespace {

constexpr extended kSquaringLimit = 65536;
static_assert(kSquaringLimit <= kWholeTestLimit, "the whole-number test must hold over the squaring range");

// B^n for a whole n >= 0, from the lowest bit of n up.
extended repeatedSquaring(extended base, unsigned n) {
    extended result = 1;
    while (n > 0) {
        if (n & 1u) result = result * base;
        n = n / 2;
        if (n > 0) base = base * base;
    }
    return result;
}

}  // namespace

extended power(extended base, extended exponent) {
    if (exponent == 0) return 1;
    if (base == 0 && exponent > 0) return 0;
    if (base == 0 && exponent < 0) return std::numeric_limits<extended>::quiet_NaN();
    bool negative = false;
    if (base < 0) {
        exponent = nearbyintl(exponent);
        negative = fabsl(fmodl(exponent, 2)) == 1;
        base = -base;
    }
    extended result;
    if (fabsl(exponent) < kSquaringLimit && isWhole(exponent)) {
        // The magnitude is checked first, so the test and the conversion are
        // in range.
        result = repeatedSquaring(base, static_cast<unsigned>(fabsl(exponent)));
        if (exponent < 0) result = 1 / result;
    } else {
        result = exponential(exponent * naturalLog(base));
    }
    return negative ? -result : result;
}
