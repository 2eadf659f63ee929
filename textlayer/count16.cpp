#include "textlayer/count16.h"

#include <cmath>

std::int16_t toCount16(extended value) {
    // Not-a-number values and infinities have no count.
    if (!std::isfinite(value)) return 0;
    // Round to an integer (ties to even), then keep its residue modulo 65536:
    // fmod is exact, so any magnitude is defined.
    const extended residue = std::fmod(std::rint(value), 65536.0L);
    long wrapped = static_cast<long>(residue);  // |residue| < 65536
    if (wrapped < 0) wrapped += 65536;
    if (wrapped >= 32768) wrapped -= 65536;
    return static_cast<std::int16_t>(wrapped);
}
