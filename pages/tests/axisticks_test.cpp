// Tick choice: round steps (1, 2 or 5 x 10^k), 4 to 8 ticks whose ends cover
// the values, over ranges from thousandths to millions, negative ranges,
// single values and whole-number axes; labels with the digits of their step.
#include <gtest/gtest.h>

#include <cmath>

#include "pages/axisticks.h"

namespace {

struct Case {
    double low, high;
    bool wholeNumbers;
    std::vector<std::string> labels;  // the expected labels; empty: only the properties are checked
};

const Case kCases[] = {
    {0.001, 0.002, false, {"0.0010", "0.0012", "0.0014", "0.0016", "0.0018", "0.0020"}},
    {0.0012, 0.0047, false, {"0.001", "0.002", "0.003", "0.004", "0.005"}},
    {0.001, 1e6, false, {"0", "200000", "400000", "600000", "800000", "1000000"}},
    {0.0, 1e6, false, {"0", "200000", "400000", "600000", "800000", "1000000"}},
    {999999.0, 1000001.0, false, {"999999.0", "999999.5", "1000000.0", "1000000.5", "1000001.0"}},
    {-5.3, -1.2, false, {"-6", "-5", "-4", "-3", "-2", "-1"}},
    {-2.7, 3.1, false, {"-3", "-2", "-1", "0", "1", "2", "3", "4"}},
    {2.31, 4.87, false, {"2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"}},
    {0.7964, 0.8512, false, {"0.79", "0.80", "0.81", "0.82", "0.83", "0.84", "0.85", "0.86"}},
    // A single value: an axis one power of ten of its size either side.
    {3.5, 3.5, false, {"2.5", "3.0", "3.5", "4.0", "4.5"}},
    {0.0, 0.0, false, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
    {-250.0, -250.0, false, {"-350", "-300", "-250", "-200", "-150"}},
    {1e-5, 1e-5, false, {}},
    // Exponent form where fixed digits would be too many.
    {0.0, 3e8, false, {"0", "5e+07", "1e+08", "1.5e+08", "2e+08", "2.5e+08", "3e+08"}},
    {1e30, 1e31, false, {}},
    {-3e38, 3e38, false, {}},
    // Set numbers: no step below 1, nothing below 0.
    {1.0, 1.0, true, {"0", "1", "2", "3"}},
    {1.0, 2.0, true, {"0", "1", "2", "3"}},
    {1.0, 6.0, true, {"1", "2", "3", "4", "5", "6"}},
    {1.0, 200.0, true, {"0", "50", "100", "150", "200"}},
    {1.0, 100000.0, true, {"0", "20000", "40000", "60000", "80000", "100000"}},
};

bool isRoundStep(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double mantissa = step / power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (std::fabs(mantissa - m) <= 1e-9 * m) return true;
    return false;
}

TEST(AxisTicks, RoundStepsCoverTheValuesWithFourToEightTicks) {
    for (const Case& row : kCases) {
        SCOPED_TRACE(testing::Message() << "values " << row.low << " to " << row.high);
        const AxisTicks ticks = chooseTicks(row.low, row.high, row.wholeNumbers);
        ASSERT_GE(ticks.values.size(), 4u);
        ASSERT_LE(ticks.values.size(), 8u);
        EXPECT_TRUE(isRoundStep(ticks.step)) << ticks.step;
        EXPECT_EQ(ticks.values.front(), ticks.low);
        EXPECT_EQ(ticks.values.back(), ticks.high);
        EXPECT_LE(ticks.low, row.low);
        EXPECT_GE(ticks.high, row.high);
        if (row.low == row.high) {
            EXPECT_LT(ticks.low, row.low);
            EXPECT_GT(ticks.high, row.high);
        }
        if (row.wholeNumbers) {
            EXPECT_GE(ticks.low, 0.0);
            EXPECT_GE(ticks.step, 1.0);
        }
        for (std::size_t i = 1; i < ticks.values.size(); ++i)
            EXPECT_NEAR(ticks.values[i] - ticks.values[i - 1], ticks.step, 1e-9 * ticks.step);
        ASSERT_EQ(ticks.labels.size(), ticks.values.size());
        for (std::size_t i = 1; i < ticks.labels.size(); ++i) EXPECT_NE(ticks.labels[i], ticks.labels[i - 1]);
        if (!row.labels.empty()) {
            EXPECT_EQ(ticks.labels, row.labels);
        }
    }
}

}  // namespace
