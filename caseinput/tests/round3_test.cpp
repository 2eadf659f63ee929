#include "caseinput/round3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "textlayer/numbertext.h"

namespace {

struct Round3Case {
    const char* input;  // read as the case file's text would be, then held as a single
    float expected;
};

// round3 decides on the single's exact value, not on the decimal text: a
// value that looks halfway goes the way its single lies.
TEST(Round3, RoundsTheSingleThroughTheMask) {
    const Round3Case cases[] = {
        {"1.23456", 1.235f},
        {"-2.5", -2.5f},
        {"0.0005", 0.001f},  // single 0.000500000024, above the half
        {"2.0015", 2.001f},  // single 2.00149989, below the half
        {"1.0005", 1.0f},    // single 1.00049996, below the half
        {"0.0625", 0.062f},  // exact half: ties to even
        {"123.456", 123.456f},  // wider than the mask: no digit lost
        {"-12.5", -12.5f},
        {"0.0004", 0.0f},
        {"1E17", 1e17f},  // exponent form, read back whole
    };
    for (const Round3Case& c : cases) {
        float held = toSingle(textToNumber(c.input));
        EXPECT_EQ(round3(held), c.expected) << c.input;
    }
}

::testing::AssertionResult roundsAsTheMask(float value) {
    const float quick = round3(value);
    const float byMask = round3ByMask(value);
    if (std::memcmp(&quick, &byMask, sizeof quick) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << value << ": round3 " << quick << ", by the mask " << byMask;
}

// round3 takes a short way for most values; it must give the mask's single
// for every one. Checked on a spread of singles over the whole range of the
// short way and past its ends, of either sign, and on each single that lies
// exactly halfway between two thousandths, and its neighbours.
TEST(Round3, GivesTheMasksSingleForEveryValue) {
    int failures = 0;
    auto check = [&failures](float value) {
        if (failures < 10 && !roundsAsTheMask(value)) {
            ADD_FAILURE() << roundsAsTheMask(value).message();
            ++failures;
        }
    };
    const std::uint32_t low = 0x3a000000u;   // about 0.00049, below the short way
    const std::uint32_t high = 0x46900000u;  // 18432, above it
    for (std::uint32_t bits = low; bits < high; bits += 4099) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        check(value);
        check(-value);
    }
    for (long long k = 0; k < 16384000; ++k) {
        const double half = (static_cast<double>(k) + 0.5) / 1000.0;
        const float value = static_cast<float>(half);
        if (static_cast<double>(value) != half) continue;
        for (float v : {std::nextafter(value, 0.0f), value, std::nextafter(value, 1e9f)}) {
            check(v);
            check(-v);
        }
    }
    for (float value : {0.001f, 0.0009999f, 16383.999f, 16384.0f, 8191.9995f, 99.9995f, 999.9995f}) {
        check(value);
        check(-value);
    }
}

// The memo gives round3's own result for every value, the first time and
// again, whether a value meets its own kept result or another value in its
// slot; values that differ only in their bits (0 and -0) are kept apart.
TEST(Round3Memo, GivesRound3sResultForEveryValueAndRepeat) {
    std::vector<float> values = {0.0f, -0.0f, 0.0005f, 2.0015f, 0.0625f, 123.456f, 1e17f, -12.5f,
                                 std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (int k = 0; k < 20000; ++k) values.push_back(static_cast<float>(k) * 0.0007f);  // more than its slots
    Round3Memo memo;
    for (int pass = 0; pass < 2; ++pass) {
        for (float value : values) {
            const float expected = round3(value);
            const float got = memo(value);
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << value << " pass " << pass;
        }
    }
}

}  // namespace
