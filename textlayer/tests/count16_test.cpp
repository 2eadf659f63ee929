#include "textlayer/count16.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

struct CountCase {
    extended value;
    std::int16_t expected;
};

TEST(ToCount16, RoundsTiesToEvenThenWrapsModulo65536) {
    const CountCase cases[] = {
        // Ties go to the even integer, in both directions.
        {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-1.5L, -2}, {-2.5L, -2},
        {std::nextafter(2.5L, 0.0L), 2}, {std::nextafter(2.5L, 3.0L), 3},
        // The 16-bit range and its wrap.
        {32767, 32767}, {32767.5L, -32768}, {32768, -32768}, {65535, -1}, {65536, 0},
        {-32768, -32768}, {-32768.5L, -32768}, {-32769, 32767}, {65537.5L, 2},
        // Beyond 64 bits: exact residues, 2^127 (the reading of an overflowing
        // number text) gives 0, as does every multiple of 65536.
        {0x1p70L + 384, 384}, {-(0x1p70L + 384), -384}, {0x1p63L + 2, 2}, {0x1p127L, 0},
        {std::numeric_limits<extended>::max(), 0}, {-std::numeric_limits<extended>::max(), 0},
        // Zeros and tiny values.
        {-0.0L, 0}, {std::numeric_limits<extended>::denorm_min(), 0},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(toCount16(c.value), c.expected) << static_cast<double>(c.value);
}

TEST(ToCount16, NotANumberAndInfinitiesGiveZero) {
    const extended values[] = {std::numeric_limits<extended>::quiet_NaN(),
                               -std::numeric_limits<extended>::quiet_NaN(),
                               std::numeric_limits<extended>::infinity(),
                               -std::numeric_limits<extended>::infinity()};
    for (extended value : values) EXPECT_EQ(toCount16(value), 0) << static_cast<double>(value);
}

}  // namespace
