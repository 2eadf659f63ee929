/*
 * Runs the text operations over tables of cases, mostly at the edges: empty texts, positions
 * before the first and after the last byte, counts that are zero, negative or too large, and zero
 * bytes inside a text. Positions count from 1, and a result of 0 from a search means not found.
 * The expected values show that out-of-range arguments give an empty, shortened or unchanged text
 * instead of an error.
 */
#include "textlayer/textops.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct TrimCase {
    std::string text;
    std::string trimmed;
};

TEST(TrimBlanks, OnlyByte32IsABlank) {
    // The s suffix makes a string of the literal's full length; without it the last case would end
    // at its zero byte and be a single blank.
    const TrimCase cases[] = {
        {"", ""},
        {"    ", ""},
        {"  case1.txt  ", "case1.txt"},
        {"a  b", "a  b"},
        {"\tname ", "\tname"},
        {" name\r\n", "name\r\n"},
        {" \0 "s, "\0"s},
    };
    for (const TrimCase& c : cases) EXPECT_EQ(trimBlanks(c.text), c.trimmed) << '"' << c.text << '"';
}

struct SubstringCase {
    std::string text;
    long long start;
    long long count;
    std::string result;
};

// A negative count is added to the length of the whole text, not to what remains after start: for
// "case", 3, -1 the count is 4 - 1 = 3, but only two bytes are left, hence "se".
TEST(Substring, StartCountAndNegativeCounts) {
    const SubstringCase cases[] = {
        {"case", 1, -1, "cas"},  // all but the last byte
        {"case", 1, 0, ""},
        {"case", 1, -4, ""},
        {"case", 1, -9, ""},
        {"case", 1, 4, "case"},
        {"case", 1, 99, "case"},
        {"case", 2, 2, "as"},
        {"case", 3, -1, "se"},  // the count is length - 1, cut at the end
        {"case", 4, 1, "e"},
        {"case", 5, 1, ""},  // a start beyond the end
        {"", 1, -1, ""},
        {"a\0b"s, 2, 2, "\0b"s},
    };
    for (const SubstringCase& c : cases) {
        EXPECT_EQ(substring(c.text, c.start, c.count), c.result) << c.text << " " << c.start << " " << c.count;
    }
}

struct RightCase {
    std::string text;
    long long n;
    std::string result;
};

// A count of zero or less gives nothing, and one beyond the length gives the whole text without
// padding.
TEST(RightPart, TheLastNBytes) {
    const RightCase cases[] = {
        {"abcd", 0, ""}, {"abcd", -2, ""}, {"abcd", 1, "d"}, {"abcd", 3, "bcd"}, {"abcd", 4, "abcd"}, {"abcd", 9, "abcd"},
        {"", 2, ""},
    };
    for (const RightCase& c : cases) EXPECT_EQ(rightPart(c.text, c.n), c.result) << c.text << " " << c.n;
}

struct FindCase {
    long long start;
    std::string text;
    std::string pattern;
    long long position;
};

// Start itself is a candidate: from 8 the dot at position 8 of "run.old.txt" is found, from 9 none
// is left. The position returned counts from the first byte of the text, not from start.
TEST(FindText, TheFirstPositionAtOrAfterStart) {
    const FindCase cases[] = {
        {1, "run.old.txt", ".", 4},
        {5, "run.old.txt", ".", 8},
        {8, "run.old.txt", ".", 8},
        {9, "run.old.txt", ".", 0},
        {1, "data", ".", 0},
        {1, "", ".", 0},
        {1, "abcabc", "cab", 3},
        {1, "ab", "abc", 0},     // a pattern longer than the text
        {1, "xyz", "z", 3},      // at the very end
        {0, "a.b", ".", 2},      // a start below 1 searches from the first byte
        {-5, "a.b", "a", 1},
        {99, "a.b", ".", 0},
        {1, "A.b", "a", 0},      // bytes compare exactly
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(findText(c.start, c.text, c.pattern), c.position) << c.start << " " << c.text << " " << c.pattern;
    }
}

TEST(TextEquals, SameLengthAndSameBytes) {
    EXPECT_TRUE(textEquals("<b>", "<b>"));
    EXPECT_FALSE(textEquals("<b>", "<B>"));
    // The zero byte counts as part of the text, so a comparison that stopped there would wrongly
    // call these two equal.
    EXPECT_FALSE(textEquals("ab", "ab\0"s));
    EXPECT_TRUE(textEquals("", ""));
    EXPECT_EQ(textLength("a\0b"s), 3);
}

struct CaseMapping {
    // Held as int so that codes above 127 stay positive in the table and in the trace; they become
    // char only when the text is built.
    int lower;
    int upper;
};

TEST(CaseTables, LettersAndTheSevenCodePage437Pairs) {
    const CaseMapping pairs[] = {
        {'a', 'A'}, {'m', 'M'}, {'z', 'Z'},
        {132, 142}, {148, 153}, {129, 154}, {130, 144}, {164, 165}, {134, 143}, {135, 128},
    };
    for (const CaseMapping& p : pairs) {
        SCOPED_TRACE(p.lower);
        const Text lower(1, static_cast<char>(p.lower));
        const Text upper(1, static_cast<char>(p.upper));
        EXPECT_EQ(upperCase(lower), upper);
        EXPECT_EQ(lowerCase(upper), lower);
        EXPECT_EQ(upperCase(upper), upper);
        EXPECT_EQ(lowerCase(lower), lower);
    }
    // Bytes next to the letters and accented letters of other code pages stay.
    const int unchanged[] = {0, '@', '[', '`', '{', '0', 228, 225, 233, 200, 131, 255};
    for (int b : unchanged) {
        SCOPED_TRACE(b);
        const Text same(1, static_cast<char>(b));
        EXPECT_EQ(upperCase(same), same);
        EXPECT_EQ(lowerCase(same), same);
    }
    EXPECT_EQ(upperCase("Normal dist. x1"), "NORMAL DIST. X1");
    EXPECT_EQ(lowerCase("GAMMA-2"), "gamma-2");
}

struct OverwriteCase {
    std::string variable;
    long long start;
    long long count;
    std::string replacement;
    std::string result;
};

// The variable never changes its length. With "normal", start 5, count 9 and "XYZ", two bytes are
// left from position 5, so min(9, 3, 2) = 2 bytes are copied and the Z is dropped.
TEST(OverwriteText, CopiesTheSmallestOfCountReplacementAndRoomLeft) {
    const OverwriteCase cases[] = {
        {"normal", 1, 1, "N", "Normal"},
        {"normal", 1, 1, "XYZ", "Xormal"},  // count limits
        {"normal", 2, 9, "XY", "nXYmal"},   // the replacement limits
        {"normal", 5, 9, "XYZ", "normXY"},  // the room left limits; the length stays
        {"normal", 6, 1, "X", "normaX"},
        {"normal", 7, 1, "X", "normal"},
        {"normal", 1, 0, "X", "normal"},
        {"normal", 1, -1, "X", "normal"},
        {"", 1, 1, "X", ""},
    };
    for (const OverwriteCase& c : cases) {
        // A copy, since overwriteText changes its argument in place and the cases are const.
        Text variable = c.variable;
        overwriteText(variable, c.start, c.count, c.replacement);
        EXPECT_EQ(variable, c.result) << c.start << " " << c.count << " " << c.replacement;
    }
}

TEST(Spaces, NBlanks) {
    EXPECT_EQ(spaces(0), "");
    EXPECT_EQ(spaces(-3), "");
    EXPECT_EQ(spaces(21), std::string(21, ' '));
}

}  // namespace
