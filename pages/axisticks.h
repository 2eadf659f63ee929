#pragma once
// The ticks of a chart axis: round numbers 1, 2 or 5 x 10^k, 4 to 8 of them,
// the first and last at the ends of the axis, which covers the values.
#include <string>
#include <vector>

struct AxisTicks {
    double low = 0.0, high = 1.0;  // the ends of the axis: the first and the last tick
    double step = 0.25;
    std::vector<double> values;      // low, low + step, ..., high
    std::vector<std::string> labels; // the values as text, each with the digits its step needs
};

// Ticks for finite values from `low` to `high` (low <= high). A single value
// gets an axis around it. A whole-number axis (set numbers) takes no step
// below 1 and does not reach below 0.
AxisTicks chooseTicks(double low, double high, bool wholeNumbers = false);
