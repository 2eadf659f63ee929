#include "pages/axisticks.h"

#include <cmath>
#include <cstdio>

namespace {

// A round step: mantissa 1, 2 or 5 times 10^exponent.
struct Step {
    int mantissa;
    int exponent;

    // k x the step, computed so that a negative exponent divides by an exact
    // power of ten (3 x 0.1 is then the double nearest 0.3).
    double times(double k) const {
        return exponent >= 0 ? k * mantissa * std::pow(10.0, exponent) : k * mantissa / std::pow(10.0, -exponent);
    }
    double value() const { return times(1.0); }
    Step next() const { return mantissa == 1 ? Step{2, exponent} : mantissa == 2 ? Step{5, exponent} : Step{1, exponent + 1}; }
};

// The largest round step not above `limit` (> 0).
Step roundStepBelow(double limit) {
    const int exponent = static_cast<int>(std::floor(std::log10(limit)));
    Step step{1, exponent};
    while (step.next().value() <= limit) step = step.next();
    return step;
}

std::string labelOf(double value, const Step& step, double largest) {
    char text[64];
    if (largest < 1e7 && step.exponent >= -6) {
        std::snprintf(text, sizeof text, "%.*f", step.exponent < 0 ? -step.exponent : 0, value + 0.0);
    } else {
        // Exponent form with as many digits as tell the ticks apart.
        int digits = static_cast<int>(std::floor(std::log10(largest))) - step.exponent + 1;
        digits = digits < 1 ? 1 : digits > 17 ? 17 : digits;
        std::snprintf(text, sizeof text, "%.*g", digits, value + 0.0);
    }
    return text;
}

}  // namespace

AxisTicks chooseTicks(double low, double high, bool wholeNumbers) {
    // A single value: an axis one power of ten (of its size) either side.
    if (low == high) {
        double pad = low != 0.0 ? std::pow(10.0, std::floor(std::log10(std::fabs(low)))) : 1.0;
        if (wholeNumbers && pad < 1.0) pad = 1.0;
        low -= pad;
        high += pad;
    }
    if (wholeNumbers && low < 0.0) low = 0.0;

    // From a step that surely gives more than 8 ticks, the first round step
    // that gives at most 8; it gives at least 4 unless whole numbers forbade
    // the smaller steps.
    Step step = roundStepBelow(high / 10.0 - low / 10.0);
    if (wholeNumbers && step.exponent < 0) step = {1, 0};
    double first = std::floor(low / step.value()), last = std::ceil(high / step.value());
    while (last - first > 7.0) {
        step = step.next();
        first = std::floor(low / step.value());
        last = std::ceil(high / step.value());
    }
    // Too few ticks: widen the axis a step at a time, alternately above and
    // below (never below 0 on a whole-number axis).
    for (bool above = true; last - first < 3.0; above = !above) {
        if (above || (wholeNumbers && first <= 0.0)) last += 1.0;
        else first -= 1.0;
    }

    AxisTicks ticks;
    ticks.step = step.value();
    ticks.low = step.times(first);
    ticks.high = step.times(last);
    const double largest = std::fmax(std::fabs(ticks.low), std::fabs(ticks.high));
    for (double k = first; k <= last; k += 1.0) {
        ticks.values.push_back(step.times(k));
        ticks.labels.push_back(labelOf(ticks.values.back(), step, largest));
    }
    return ticks;
}
