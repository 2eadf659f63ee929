// The fields of the CSV files: quoting where RFC 4180 needs it, singles in
// their shortest round-trip form, doubles to 10 significant digits, and the
// words for values without digits.
#include "csv/csvtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

TEST(CsvText, QuotesOnlyWhereNeeded) {
    struct Case {
        Text field;
        Text written;
    };
    // The field with a zero byte is built with its length, 4 + 1 + 4 = 9, since a plain literal
    // would end at that byte.
    const Case cases[] = {
        {"", ""},
        {"Beam B1 - dead and live load", "Beam B1 - dead and live load"},
        {" blanks stay ", " blanks stay "},
        {"<b>bold</b>", "<b>bold</b>"},
        {"a, b", "\"a, b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"lone\nLF", "\"lone\nLF\""},
        {"lone\rCR", "\"lone\rCR\""},
        {Text("byte\0zero", 9), Text("byte\0zero", 9)},
    };
    for (const Case& c : cases) EXPECT_EQ(csvText(c.field), c.written) << c.field;
}

TEST(CsvText, SinglesReadBackToTheSameSingle) {
    struct Case {
        float value;
        const char* written;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Fixed notation wins a tie in length, so 0.001 stays as it is although 1e-03 is as short,
    // while 1e+30 beats thirty-one digits. Singles just below 1 lie about 6e-8 apart, so seven
    // digits are enough to single out 0.99999982.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {4.036036f, "4.036036"},
        {1.644f, "1.644"},
        {0.99999982f, "0.9999998"},
        {1e-45f, "1e-45"},                       // the smallest subnormal
        {3.4028235e38f, "3.4028235e+38"},        // the largest single
        {1e30f, "1e+30"},
        {0.001f, "0.001"},
        {nan, "nan"},
        {-nan, "nan"},  // never "-nan"
        {infinity, "inf"},
        {-infinity, "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvSingle(c.value), c.written) << c.written;
        // Not-a-number never equals itself, so only finite values are read back. Since -0 equals 0
        // here, the sign of zero is checked by the text comparison alone.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtof(c.written, nullptr), c.value) << c.written;
        }
    }
}

TEST(CsvText, DoublesWithTenSignificantDigits) {
    struct Case {
        double value;
        const char* written;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 12345678901 has exponent 10, which reaches the precision of 10, so it turns to scientific
    // form; its ten digits 1.234567890 then lose the trailing zero.
    const Case cases[] = {
        {4.24866974760001, "4.248669748"},
        {0.5, "0.5"},
        {3.0, "3"},
        {1.0752183347e-05, "1.075218335e-05"},
        {6.2209605742717841e-16, "6.220960574e-16"},
        {12345678901.0, "1.23456789e+10"},
        {-nan, "nan"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(csvDouble(c.value), c.written) << c.written;
}

TEST(CsvText, RowsJoinTheirFieldsEmptyOnesIncluded) {
    CsvRow row;
    // The empty first field leaves the row's text empty, so the comma after it appears only
    // because CsvRow counts fields instead of looking at the text.
    row.add("").add("a").add("").add(csvBool(true)).add(csvBool(false));
    EXPECT_EQ(row.text(), ",a,,true,false");
    EXPECT_EQ(CsvRow().text(), "");
}

}  // namespace
