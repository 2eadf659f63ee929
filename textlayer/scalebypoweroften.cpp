#include "textlayer/scalebypoweroften.h"

namespace {

// 10^0 .. 10^7: exact in extended.
constexpr extended kSmallPowers[8] = {1.0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};

// The extended values nearest to 10^(8 * 2^i), i = 0 .. 9. The compiler rounds
// each decimal literal correctly to the 64-bit significand.
constexpr extended kLargePowers[10] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                       1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

constexpr int kLargestBuilt = 4096;

// 10^n for 0 <= n <= 4096, built by the text layer's one construction: the
// exact 10^(n mod 8), then one rounded product per set bit of n div 8, lowest
// bit first.
extended builtPowerOfTen(int n) {
    extended power = kSmallPowers[n % 8];
    int bits = n / 8;
    for (int i = 0; bits != 0; ++i, bits >>= 1)
        if (bits & 1) power = power * kLargePowers[i];
    return power;
}

}  // namespace

extended scaleByPowerOfTen(extended value, int n) {
    const bool down = n < 0;
    long long remaining = down ? -static_cast<long long>(n) : n;
    // Beyond the largest built power, scale by 10^4096 first.
    while (remaining > kLargestBuilt) {
        value = down ? value / kLargePowers[9] : value * kLargePowers[9];
        remaining -= kLargestBuilt;
    }
    const extended power = builtPowerOfTen(static_cast<int>(remaining));
    return down ? value / power : value * power;
}
