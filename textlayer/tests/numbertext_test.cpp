#include "textlayer/numbertext.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include "textlayer/maskformatter.h"

namespace {

const extended kInfinity = std::numeric_limits<extended>::infinity();
const extended kNaN = std::numeric_limits<extended>::quiet_NaN();

// Bit-for-bit equality, so that the sign of a zero counts.
::testing::AssertionResult sameExtended(extended got, extended expected) {
    if (std::memcmp(&got, &expected, 10) == 0) return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "got %La, expected %La", got, expected);
    return ::testing::AssertionFailure() << text;
}

struct ReadCase {
    Text text;
    extended expected;
};

void expectReadCases(const std::vector<ReadCase>& cases, extended (*read)(const Text&)) {
    for (const ReadCase& c : cases)
        EXPECT_TRUE(sameExtended(read(c.text), c.expected)) << '"' << c.text << '"';
}

TEST(TextToNumber, DecimalTexts) {
    expectReadCases(
        {
            {"12.345", 12.345L},
            {" -0.5", -0.5L},
            {"\t-0.5", -0.5L},
            {"\r\n 7", 7},
            {"1e5", 100000},
            {"1E+5", 100000},
            {"1d-3", 0.001L},
            {"+.5e1", 5},
            {"-.5D0", -0.5L},
            {"1.5.3", 1.5L},
            {"1,000", 1},
            {"12abc", 12},
            {"1 2", 1},
            {"00012", 12},
            {"0.000123", 0.000123L},
            {" 10.000E+15", 1e16L},
            {" 1234.500", 1234.5L},
            {"0.0005", 0.0005L},
            // A letter without digits gives the exponent 0.
            {"1.5E", 1.5L},
            {"1.5E+", 1.5L},
            // No digit in the mantissa, or zeros only: a zero, signed after "-".
            {"", 0},
            {"  ", 0},
            {".", 0},
            {"E5", 0},
            {"x", 0},
            {"-", -0.0L},
            {"-0.000", -0.0L},
            {"-.E5", -0.0L},
            {"0E9999", 0},
        },
        textToNumber);
    EXPECT_EQ(static_cast<float>(textToNumber("12.345")), 12.3450002670288085938f);
}

// Only the first 18 significant digits form M; the rest count for the place
// of the point. M is scaled with one rounding by the layer's powers of ten,
// which for large exponents differ from the correctly rounded power.
TEST(TextToNumber, EighteenDigitsAndThePowersOfTen) {
    expectReadCases(
        {
            {"123456789012345678901234", 123456789012345678000000.0L},
            {"1234567890123456789", 1234567890123456780.0L},
            {"1.0000000000000000009", 1},
            {"0.1234567890123456789E1", 1.23456789012345678L},
            // 10^400 is the rounded product 10^16 * 10^128 * 10^256;
            // the correctly rounded 10^-400 ends in ...afa.
            {"1E-400", 0x95fe7e07c91efaf9p-1392L},
            {"1E4000", 0xd1ba8323fe558c62p+13224L},
            // Subnormal results: M / 10^4096 / 10^854.
            {"123456789012345678E-4950", 0x4b33e9684b54d33p-16445L},
        },
        textToNumber);
}

// q + x decides overflow and underflow before any scaling: the mantissa is
// 0.s1s2... x 10^q, so "1E4932" has q + x = 4933.
TEST(TextToNumber, OverflowUnderflowAndTheExponentCap) {
    expectReadCases(
        {
            {"1E4933", 0x1p127L},
            {"1E99999", 0x1p127L},
            {"-1E4933", -0x1p127L},
            {"1E4932", 0x1p127L},
            {"0.1E4933", 0x1p127L},
            // q + x = 4932: 99 x 10^4096 x 10^834, two roundings.
            {"9.9E4931", 0xd505d9d5bf6936e5p+16320L},
            // q + x = -4932 is still inside: 10^-4933 as a subnormal;
            // from q + x = -4933 on the value is 0.
            {"1E-4933", 0x3cea0c74b752265p-16445L},
            {"1E-4934", 0},
            {"-1E-4934", 0},
            {"1E-99999", 0},
        },
        textToNumber);
    // 1E39 is an extended value; stored as a single it is an infinity.
    EXPECT_TRUE(sameExtended(textToNumber("1E39"), 1e39L));
    EXPECT_EQ(static_cast<float>(textToNumber("1E39")), std::numeric_limits<float>::infinity());
    // The exponent stops growing at 9999: q = -9000 and x = 9999 give 10^998,
    // where the uncapped 12345 would give 10^3344.
    EXPECT_TRUE(sameExtended(textToNumber("." + Text(9000, '0') + "1E12345"), textToNumber("1E998")));
}

TEST(TextToNumber, RadixTexts) {
    expectReadCases(
        {
            {"&HFFFF", -1},
            {"&H0FFFF", 65535},
            {"&HFFFF&", 65535},
            {"&HFFFF&&", 65535},
            {"&HFFFF?", 65535},
            {"&HFFFF%", -1},
            {"&hff", 255},
            {"&H7FFF", 32767},
            {"&H8000", -32768},
            {"&H10000", 65536},
            {"&HFFFFFFFF", -1},
            {"&HFFFFFFFF&", -1},
            {"&HFFFFFFFF&&", 4294967295.0L},
            {"&H080000000", 2147483648.0L},
            {"&H80000000", -2147483648.0L},
            {"&H8000000000000000", -9223372036854775808.0L},
            {"&HFFFFFFFFFFFFFFFF", -1},
            {"&H0FFFFFFFFFFFFFFFF", -1},
            {"&HFFFFFFFFFFFFFFFF?", 0},
            {"&HFFFFFFFFFFFFFFFF???", 0},
            {"&H10000000000000000", 0},
            {"&O17", 15},
            {"&o17", 15},
            {"&Q17", 15},
            {"&q17", 15},
            {"&17", 15},
            {"&O177777", -1},
            {"&O0177777", 65535},
            {"&B101", 5},
            {"&b1111111111111111", -1},
            {"&B102", 2},
            {"&H1Fz", 31},
            // No first digit of the base.
            {"&", 0},
            {"&H", 0},
            {"&HG", 0},
            {"&8", 0},
            {"&B2", 0},
        },
        textToNumber);
}

TEST(ParseNumber, PassesNothingOver) {
    expectReadCases({{"  3", 0}, {"\t3", 0}, {"- 3", -0.0L}, {"3", 3}, {"&H10", 16}}, parseNumber);
    expectReadCases({{"  3", 3}, {"  &H10", 16}}, textToNumber);
}

// What the formatter writes reads back as the number it shows: the way
// input values are rounded to three decimals.
TEST(TextToNumber, ReadsBackWhatTheFormatterWrote) {
    struct Case {
        float value;
        Text shown;
        float readBack;
    };
    const Case cases[] = {
        {12.3456f, " 12.346", 12.346f},
        {1e17f, " 10.000E+16", 1e17f},
        {1234.5f, " 1234.500", 1234.5f},
        {0.0005f, "  0.001", 0.001f},
        {123.456f, " 123.456", 123.456f},
        {-12.5f, " -12.500", -12.5f},
    };
    for (const Case& c : cases) {
        const Text shown = maskNumber("_ ##.###", c.value);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(static_cast<float>(textToNumber(shown)), c.readBack) << shown;
    }
    EXPECT_TRUE(sameExtended(textToNumber(maskNumber("_ ##.###", -0.0004f)), -0.0L));
}

struct PrintCase {
    extended value;
    Text expected;
};

TEST(PrintedNumber, SevenSignificantDigits) {
    const PrintCase cases[] = {
        {5, " 5 "},
        {12, " 12 "},
        {-3, "-3 "},
        {0, " 0 "},
        {-0.0L, " 0 "},
        {1234567, " 1234567 "},
        {9999999, " 9999999 "},
        {12345678, " 1.234568E+7 "},
        {10000000, " 1E+7 "},
        {15000000000.0L, " 1.5E+10 "},
        {0.5L, " .5 "},
        {-0.5L, "-.5 "},
        {0.001f, " .001 "},
        {0.0000001f, " .0000001 "},
        {0.00000001f, " 1E-8 "},
        {0.00001234567f, " 1.234567E-5 "},
        {3.14159265f, " 3.141593 "},
        {123.456789f, " 123.4568 "},
        {1234.5L, " 1234.5 "},
        {0.99999994f, " .9999999 "},
        {kInfinity, " 9.999999E+998 "},
        {-kInfinity, "-9.999999E+998 "},
        {kNaN, " 0 "},
    };
    for (const PrintCase& c : cases)
        EXPECT_EQ(printedNumber(c.value), c.expected) << static_cast<double>(c.value);
}

// The 8th digit alone rounds the 7th, ties to even; later digits are not
// looked at.
TEST(PrintedNumber, TheEighthDigitDecides) {
    const PrintCase cases[] = {
        {99999992.0f, " 9.999999E+7 "},  // the single nearest to 99999995
        {1.00000059604644775390625L, " 1 "},
        {12345675, " 1.234568E+7 "},
        {12345665.1L, " 1.234566E+7 "},
        {12345666, " 1.234567E+7 "},
        {12345664.9L, " 1.234566E+7 "},
        {9999999.5L, " 1E+7 "},
    };
    for (const PrintCase& c : cases)
        EXPECT_EQ(printedNumber(c.value), c.expected) << static_cast<double>(c.value);
}

TEST(NumberToText, DropsTheTrailingBlankKeepsTheSignPosition) {
    const PrintCase cases[] = {{25, " 25"}, {-3, "-3"}, {0, " 0"}, {0.5L, " .5"}};
    for (const PrintCase& c : cases) EXPECT_EQ(numberToText(c.value), c.expected);
}

}  // namespace
