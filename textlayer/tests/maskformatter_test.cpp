#include "textlayer/maskformatter.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "textlayer/decimaldigits.h"

namespace {

const extended kInfinity = std::numeric_limits<extended>::infinity();
const extended kNaN = std::numeric_limits<extended>::quiet_NaN();
const extended kLargest = std::numeric_limits<extended>::max();
const extended kSmallest = std::numeric_limits<extended>::denorm_min();

// A single-precision value, widened exactly, as the programs hand it over.
extended single(float value) { return value; }
extended singleAbove(float value) { return std::nextafter(value, 1e30f); }
extended singleBelow(float value) { return std::nextafter(value, -1e30f); }

Text renderNumbers(const Text& mask, const std::vector<extended>& values) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (extended value : values) formatter.maskAddNumber(value);
    return formatter.maskFinish();
}

Text renderTexts(const Text& mask, const std::vector<Text>& values) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (const Text& value : values) formatter.maskAddText(value);
    return formatter.maskFinish();
}

struct NumberCase {
    Text mask;
    std::vector<extended> values;  // one mask operation
    Text expected;
};

void expectNumberCases(const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases)
        EXPECT_EQ(renderNumbers(c.mask, c.values), c.expected)
            << "mask \"" << c.mask << "\", first value " << static_cast<double>(c.values.at(0));
}

struct TextCase {
    Text mask;
    std::vector<Text> values;
    Text expected;
};

void expectTextCases(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(renderTexts(c.mask, c.values), c.expected) << "mask \"" << c.mask << "\"";
}

TEST(MaskFormatter, MasksOfThePrograms) {
    expectNumberCases({
        {"_ ##", {1}, "  1"},
        {"_ ##", {12}, " 12"},
        {"_ ##", {123}, " 123"},
        {"_ ##", {-5}, " -5"},
        {"_ ##", {-12}, " -12"},
        {"_ ##", {1, 2, 3}, "  1  2  3"},
        {"_ ##", {0.5L}, "  1"},
        {"_ ##", {2.5L}, "  2"},
        {"_ ##.##", {3}, "  3.00"},
        {"_ ##.##", {0.5L}, "  0.50"},
        {"_ ##.##", {-1.25L}, " -1.25"},
        {"_ ##.##", {single(123.456f)}, " 123.46"},
        {"_ ##.##", {single(1.005f)}, "  1.00"},
        {"_ ##.###", {single(0.1f)}, "  0.100"},
        {"_ ##.###", {0.0625L}, "  0.062"},
        {"_ ##.###", {single(-0.0004f)}, " -0.000"},
        {"_ ##.###", {single(12.3456f)}, " 12.346"},
        {"_ ##.###", {1234.5L}, " 1234.500"},
        {"_ ##.###", {single(0.1f), -2.5L, 100}, "  0.100 -2.500 100.000"},
        {"_ ##.###", {single(1e17f)}, " 10.000E+16"},
        {"##.##", {3}, " 3.00"},
        {"##.##", {-0.5L}, "-0.50"},
        {"##.##", {single(-12.345f)}, "-12.35"},
        {"##.##", {single(99.996f)}, "100.00"},
        {"_ _ ##.###", {1}, "   1.000"},
        {"_ _ ##.###", {-0.25L}, "  -0.250"},
        {"##.###", {0.5L}, " 0.500"},
        {"##.###", {0}, " 0.000"},
        {"##.###", {single(12.3456f)}, "12.346"},
        {"##.###", {-1.5L}, "-1.500"},
        {"##.###", {100}, "100.000"},
        {"###.####", {1}, "  1.0000"},
        {"###.####", {-0.5L}, " -0.5000"},
        {"###.####", {single(123.45678f)}, "123.4568"},
        {"###.####", {1234.5L}, "1234.5000"},
        {"###.####", {single(0.00005f)}, "  0.0000"},
        {",###.####", {50}, "  50.0000"},
        {",###.####", {1234.5L}, "1,234.5000"},
        {",###.####", {123456}, "123,456.0000"},
        {",###.####", {-5.5L}, "  -5.5000"},
        {"[##.####", {single(0.9f)}, "[ 0.9000"},
        {"[##.####", {single(12.3456f)}, "[12.3456"},
        {"_=##.####", {1}, "= 1.0000"},
        {"_=##.####", {static_cast<extended>(10) / 3}, "= 3.3333"},
        {"[X_*(1)/Xn(1) _=##.####", {static_cast<extended>(2) / 3}, "[X*(1)/Xn(1) = 0.6667"},
        {" _= Xn(1)_,  BETA _=##.####", {3}, " = Xn(1),  BETA = 3.0000"},
        {" _= Xn(1)_,  BETA _=##.####", {-0.25L}, " = Xn(1),  BETA =-0.2500"},
        {" _=PHIc_,PHIc/#.##", {1}, " =PHIc,PHIc/1.00"},
        {" _=PHIc_,PHIc/#.##", {0.875L}, " =PHIc,PHIc/0.88"},
        {" _=PHIc_,PHIc/#.##", {0.125L}, " =PHIc,PHIc/0.12"},
        {" _=PHIc_,PHIc/#.##", {-0.5L}, " =PHIc,PHIc/-.50"},
        {" _=PHIc_,PHIc/#.##", {12.5L}, " =PHIc,PHIc/12.50"},
        {" #.##", {3.25L}, " 3.25"},
        {" #.##", {0.125L}, " 0.12"},
        {" #.##", {-1.5L}, " -1.50"},
        {" #.##", {single(12.345f)}, " 12.35"},
        {" #.##", {-12.5L}, " -12.50"},
        {" #.##", {0}, " 0.00"},
        {"##.##", {kInfinity}, "10.00E+998"},
        {"##.##", {-kInfinity}, "-1.00E+999"},
        {"##.##", {kNaN}, " 0.00"},
    });
    expectTextCases({
        {"\\    \\", {"NORMAL"}, "NORMAL"},
        {"\\    \\", {"GAMMA"}, "GAMMA "},
        {"\\    \\", {"LOGNORMAL"}, "LOGNOR"},
        {"\\  \\", {"ab"}, "ab  "},
        {"\\  \\", {"abcdef"}, "abcd"},
        {"\\  \\", {""}, "    "},
        {"_ \\    \\", {"WEIBUL"}, " WEIBUL"},
        {"_ _ \\    \\", {"GUMBEL"}, "  GUMBEL"},
        {"_ _ _ _ \\  \\", {"X1"}, "    X1  "},
    });
}

// Rounding works on the 18 significant digits of the value held: a single
// that lies a unit off a decimal half rounds by where it lies; an extended
// value that differs from a half only beyond the 18th digit is a tie.
TEST(MaskFormatter, RoundsToNearestTiesToEvenOnTheDigitsOfTheValueHeld) {
    expectNumberCases({
        // Exact halves go to the even digit; one single unit either side decides.
        {" #.##", {0.125L}, " 0.12"},
        {" #.##", {singleAbove(0.125f)}, " 0.13"},
        {" #.##", {singleBelow(0.125f)}, " 0.12"},
        {" #.##", {0.875L}, " 0.88"},
        {" #.##", {singleBelow(0.875f)}, " 0.87"},
        {" #.##", {-0.125L}, " -.12"},
        {"_ ##", {1.5L}, "  2"},
        {"_ ##", {2.5L}, "  2"},
        {"_ ##", {singleAbove(2.5f)}, "  3"},
        {"_ ##", {-2.5L}, " -2"},
        // 1.005 held as a single lies below the half; held as extended it
        // is a half in 18 digits, so the even digit wins; 1.015 goes up.
        {"_ ##.##", {single(1.005f)}, "  1.00"},
        {"_ ##.##", {1.005L}, "  1.00"},
        {"_ ##.##", {1.015L}, "  1.02"},
        {"_ ##.##", {single(1.015f)}, "  1.01"},
        {"_ ##.##", {1.025L}, "  1.02"},
        // 0.125 + 2^-60 shows in the 18th digit (...001): above the half.
        // 0.125 + 2^-62 does not: a tie, to even.
        {" #.##", {0.125L + 0x1p-60L}, " 0.13"},
        {" #.##", {0.125L + 0x1p-62L}, " 0.12"},
        // 0.0005 as a single lies above the half: the round3 case.
        {"_ ##.###", {single(0.0005f)}, "  0.001"},
        {"_ ##.###", {singleBelow(0.0005f)}, "  0.000"},
    });
}

// Below 1 in a field without decimals a half always rounds up, ties included.
TEST(MaskFormatter, BelowOneWithoutDecimalsAHalfRoundsUp) {
    expectNumberCases({
        {"_ ##", {0.5L}, "  1"},
        {"_ ##", {-0.5L}, " -1"},
        {"_ ##", {singleBelow(0.5f)}, "  0"},
        // 0.5 - 2^-65 is 0.5 in 18 digits; 0.5 - 2^-58 is 0.4999...97.
        {"_ ##", {0.5L - 0x1p-65L}, "  1"},
        {"_ ##", {0.5L - 0x1p-58L}, "  0"},
        {"_ ##", {0.7L}, "  1"},
        {"_ ##", {-0.3L}, " -0"},
    });
}

TEST(MaskFormatter, NegativeValuesAndZeros) {
    expectNumberCases({
        // The sign takes an integer position when one can be spared.
        {"##.##", {-0.5L}, "-0.50"},
        {"#.##", {-0.125L}, "-.12"},
        {"#", {-5}, "-5"},
        {"##", {-5}, "-5"},
        // A negative value that rounds to zero keeps its sign; a zero of
        // negative sign and a not-a-number value do not have one.
        {"##.###", {single(-0.0004f)}, "-0.000"},
        {"##.###", {-0.0L}, " 0.000"},
        {"##.###", {-kNaN}, " 0.000"},
        {"##.##", {-kSmallest}, "-0.00"},
        {"##.##", {kSmallest}, " 0.00"},
    });
}

// A number is never cut: its field grows and the rest of the line moves.
TEST(MaskFormatter, WidensInsteadOfCutting) {
    expectNumberCases({
        {"##.##", {single(99.996f)}, "100.00"},
        {"_ ##", {99.5L}, " 100"},
        {"_ ##", {-99.5L}, " -100"},
        {"##x", {123456}, "123456x"},
        {"#,###", {1234567}, "1,234,567"},
        {",###.####", {999.99995L}, "1,000.0000"},
        // A carry past the first digit widens the field once for the new
        // digit; the grouping check then counts from I before the rounding.
        {",##", {single(999.6f)}, " 1,000"},
        // The largest fixed-form numbers: 16 integer digits with 3 decimals,
        // 19 without; 18 significant digits followed by "0".
        {"_ ##.###", {9999999999999999.0L}, " 9999999999999999.000"},
        {"_ ##", {1234567890123456789.0L}, " 1234567890123456790"},
        // Magnitudes below 10^-18 count as 10^-18 in the widest fields.
        {"#.####################", {1e-25L}, "0.00000000000000000010"},
    });
}

TEST(MaskFormatter, ExponentForm) {
    expectNumberCases({
        // The automatic switch: from 10^16 for "##.###", from 10^19 for "##".
        {"_ ##.###", {single(1e17f)}, " 10.000E+16"},
        {"_ ##.###", {1e16L}, " 10.000E+15"},
        {"_ ##", {1e19L}, " 10E+18"},
        {"_ ##", {1.5e100L}, " 15E+99"},
        // A carry that needs one more exponent digit widens the field again.
        {"_ ##", {9.999e100L}, " 10E+100"},
        {"_ ##", {kInfinity}, " 10E+998"},
        {"##.##", {kLargest}, "11.90E+4931"},
        // Caret fields: (carets - 2) exponent digits, rounding ties to even.
        {"##.##^^^^", {12345}, "12.34E+03"},
        {"##.##^^^^", {12355}, "12.36E+03"},
        {"##.##^^^^", {-12345}, "-1.23E+04"},
        {"#.##^^^", {0.00015L}, "1.50E-4"},
        {"#.##^^^", {1e20L}, "1.00E+20"},
        {"#.##^^^", {9.999e9L}, "1.00E+10"},
    });
}

TEST(MaskFormatter, SignDollarFillAndGroupingCharacters) {
    expectNumberCases({
        {"+##.##", {3}, " +3.00"},
        {"+##.##", {-3}, " -3.00"},
        {"##.##+", {3}, " 3.00+"},
        {"##.##+", {-3}, " 3.00-"},
        {"##.##-", {3}, " 3.00 "},
        {"##.##-", {-3}, " 3.00-"},
        {"**##.##", {3.5L}, "***3.50"},
        {"*x##", {5}, "xxx5"},
        {"$$##.##", {3.5L}, "  $3.50"},
        {"$$##.##", {-3.5L}, " -$3.50"},
        {"##.", {12}, "12."},
        {".##", {0.25L}, ".25"},
        {"+", {5}, "+5"},
    });
}

TEST(MaskFormatter, LiteralsEscapesAndTheCycle) {
    expectNumberCases({
        {"_###", {5}, "# 5"},
        {"##_", {5}, " 5_"},
        {"x_", {5}, "x"},
        {"a.b##", {5}, "a.b 5"},
        {"$##", {5}, "$ 5"},
        {"##*", {5}, " 5*"},
        // The leading literal text comes back with every value; with fewer
        // values than fields the output ends after the last trailing part.
        {"(#)", {1, 2}, "(1)(2)"},
        {"#/#", {1, 2}, "1/2"},
        {"#/#", {1}, "1/"},
        {"#/#", {1, 2, 3}, "1/23/"},
        // After a field, "+#" begins the next field; a lone "+" is literal.
        {"#x+#", {1, 2}, "1x+2"},
        {"#x+y", {1, 2}, "1x+y2x+y"},
        // A number skips text fields as literal text.
        {"\\  \\##", {5}, "\\  \\ 5"},
    });
    expectTextCases({
        {"!", {"Hello"}, "H"},
        {"!", {""}, " "},
        {"&", {"abc"}, "abc"},
        {"<&>", {"abc", "de"}, "<abc><de>"},
        {"\\\\", {"abc"}, "ab"},
        {"#\\ \\", {"abc"}, "#abc"},
    });
}

TEST(MaskFormatter, ValuesWithoutAFieldAreDropped) {
    expectNumberCases({
        {"", {5}, ""},
        {"abc", {5}, "abc"},
        {"abc", {5, 6}, "abc"},
        // A caret before a field, or a caret group not 3 to 6 long.
        {"x^##", {5}, "x"},
        {"a##^^b", {5, 6}, "a"},
        {"a##^^^^^^^b", {5}, "a"},
    });
    expectTextCases({{"", {"abc"}, ""}, {"abc", {"x", "y"}, "abc"}});
    MaskFormatter formatter;
    formatter.maskBegin("abc ##");
    EXPECT_EQ(formatter.maskFinish(), "");
}

// The output stops at 1024 bytes; a number is written whole or not at all.
TEST(MaskFormatter, OutputNeverExceeds1024Bytes) {
    const Text x1019(1019, 'x');
    const Text x1020(1020, 'x');
    const Text x1022(1022, 'x');
    expectNumberCases({
        {Text(2000, 'x') + "#", {5}, Text(1024, 'x')},
        {x1019 + "##.##", {5}, x1019 + " 5.00"},
        {x1020 + "##.##", {5, 6}, x1020},
        {Text(5000, '#'), {5}, ""},
        {x1019 + "##.##yyy", {5}, x1019 + " 5.00"},
    });
    expectTextCases({{x1022 + "\\  \\", {"abcd"}, x1022 + "ab"}});
    // Three bytes per value: 341 values fit, the 342nd leaves its leading
    // blank and nothing more.
    Text expected;
    for (int i = 0; i < 341; ++i) expected += "  7";
    expected += " ";
    EXPECT_EQ(renderNumbers("_ ##", std::vector<extended>(400, 7)), expected);
}

TEST(MaskFormatter, ExtremeValuesStayWithinTheLimit) {
    const Text masks[] = {"##.##", "_ ##", "+.^^^^", "**$$,##.##^^^^^^-", ".####################",
                          Text(600, '#') + "." + Text(300, '#'), Text(1020, '#')};
    const extended values[] = {kNaN, kInfinity, -kInfinity, kLargest, -kLargest, kSmallest,
                               -kSmallest, std::numeric_limits<extended>::min(), 0, -0.0L};
    for (const Text& mask : masks)
        for (extended value : values)
            EXPECT_LE(renderNumbers(mask, {value, value}).size(), 1024u) << mask;
}

struct DigitsCase {
    extended value;
    bool negative;
    int exponent;
    const char* digits;
};

TEST(DecimalDigits, EighteenSignificantDigitsAndTheExponent) {
    const DigitsCase cases[] = {
        {0, false, 1, "0000000000000000000"},
        {-0.0L, false, 1, "0000000000000000000"},
        {kNaN, false, 1, "0000000000000000000"},
        {kInfinity, false, 999, "9999999999999999999"},
        {-kInfinity, true, 999, "9999999999999999999"},
        {1, false, 1, "1000000000000000000"},
        {-12.5L, true, 2, "1250000000000000000"},
        {single(0.1f), false, 0, "1000000014901161190"},
        // The estimate is one too low and is corrected by dividing by 10;
        // the second value rounds up to 10^18 first.
        {1e18L, false, 19, "1000000000000000000"},
        {999999999999999999.75L, false, 19, "1000000000000000000"},
        {1234567890123456789.0L, false, 19, "1234567890123456790"},
        {kLargest, false, 4933, "1189731495357231760"},
        {std::numeric_limits<extended>::min(), false, -4931, "3362103143112093510"},
        {kSmallest, false, -4950, "3645199531882474600"},
        // 2^-16437: the estimate is one too high, so N has 17 digits and
        // the 18 digits begin with "0".
        {0x100p-16445L, false, -4947, "0933171080161913500"},
    };
    for (const DigitsCase& c : cases) {
        const DecimalDigits digits = decimalDigits(c.value);
        EXPECT_EQ(digits.negative, c.negative) << static_cast<double>(c.value);
        EXPECT_EQ(digits.exponent, c.exponent) << static_cast<double>(c.value);
        EXPECT_EQ(Text(digits.digits, 19), c.digits) << static_cast<double>(c.value);
    }
}

}  // namespace
