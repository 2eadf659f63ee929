// Where the GAMMA or WEIBUL model skips its cdf and pdf because both are
// surely clamped and floored, the equivalent normal is bit for bit the one
// the full computation gives; near the limits and outside the model's
// ordinary range the full computation runs.
#include "engine/clampedtails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/engine.h"
#include "engine/specialfunctions.h"
#include "engine/tests/enginecase.h"

namespace {

// A variable of the given model, scale and shape, evaluated at x from the
// equivalent normal (mu*, sig*) = (5, 2), with or without the shortcut.
CaseData evaluated(int code, float u, float k, float x, bool shortcut) {
    CaseData data;
    fillCase(data, kAnalysis, {{code, 1, 0.1f, 1, 1}});
    data.scaleU[1] = u;
    data.shapeK[1] = k;
    data.muStar[1] = 5;
    data.sigStar[1] = 2;
    data.xStar[1] = x;
    data.varIndex = 1;
    data.skipClampedTails = shortcut;
    equivalentNormal(data);
    return data;
}

// The equivalent normal with and without the shortcut, bit for bit.
void expectSameEquivalentNormal(int code, float u, float k, float x) {
    const CaseData full = evaluated(code, u, k, x, false);
    const CaseData quick = evaluated(code, u, k, x, true);
    SCOPED_TRACE(testing::Message() << "k " << k << " u " << u << " x " << x);
    EXPECT_TRUE(sameBits(quick.cdfValue, full.cdfValue));
    EXPECT_TRUE(sameBits(quick.pdfValue, full.pdfValue));
    EXPECT_TRUE(sameBits(quick.muStar[1], full.muStar[1]));
    EXPECT_TRUE(sameBits(quick.sigStar[1], full.sigStar[1]));
    EXPECT_EQ(quick.updateRejected, full.updateRejected);
}

// Compares the equivalent normal with and without the shortcut for every
// shape and scale at points from 0, infinities, a not-a-number and the least
// subnormal to a geometric run from 1e-12 up to the given limit; returns how
// many of them the shortcut skips.
template <std::size_t Shapes, std::size_t Scales, typename Skipped>
int compareOverGrid(int code, const float (&shapes)[Shapes], const float (&scales)[Scales], float limit,
                    Skipped isSkipped) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> points = {0, -1, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::denorm_min()};
    for (float x = 1e-12f; x < limit; x = x * 1.05f) points.push_back(x);
    int skipped = 0;
    for (float k : shapes)
        for (float u : scales)
            for (float x : points) {
                if (isSkipped(x, u, k)) ++skipped;
                expectSameEquivalentNormal(code, u, k, x);
            }
    return skipped;
}

TEST(GammaTail, ShortcutGivesTheEquivalentNormalOfTheFullComputation) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Shapes above 171, shapes of 0 or less and points whose series overflow
    // take the slower log-space cdf, which the shortcut never replaces (see
    // the next test).
    const float shapes[] = {1e-30f, 0.01f, 0.3f, 1, 2.5f, 7, 30, 34.5f, 35.5f, 100, 170.5f, 171, nan};
    const float scales[] = {1e-30f, 1e-3f, 0.1f, 1, 10, 1e3f, 1e30f, -1, 0, inf};
    const int skipped = compareOverGrid(kGamma, shapes, scales, 1e6f, [](float x, float u, float k) {
        return gammaTailIsClamped(toSingle(static_cast<extended>(x) * u), u, k, completeGamma(k));
    });
    // The grid reaches far into the tails, so a good part of it is skipped.
    EXPECT_GT(skipped, 1000);
}

// A point near the limits of a tail test: its three arguments and whether
// the test lets the model skip its cdf and pdf there.
struct LimitCase {
    const char* what;
    float a, u, k;  // a: r = x * u for GAMMA, x for WEIBUL
    bool skipped;
};

// Values that lie below the clamp and the floor, but within the margin of
// the bounds or beyond the range the bounds guard, take the full computation.
TEST(GammaTail, FullComputationNearTheLimitsAndOutsideTheRange) {
    const LimitCase cases[] = {
        {"cdf 1.5e-9 and pdf 1.6e-7: below the limits, within the margin", 0.045f, 1, 5, false},
        {"cdf 8.3e-10 and pdf 1.0e-7", 0.04f, 1, 5, true},
        {"cdf 6.2e-12 and pdf 2.1e-9", 0.015f, 1, 5, true},
        {"pdf above the floor", 1e-3f, 1e3f, 2, false},
        {"r far above the shape: the 40-term cdf underflows", 2e4f, 1, 2, true},
        {"series terms beyond the double range: the log-space cdf is taken", 1e9f, 1, 2, false},
        {"shape above 171: the log-space cdf may be taken", 1e-3f, 1, 171.5f, false},
        {"r of 0", 0, 1, 5, false},
        {"negative scale", 1e-3f, -1, 5, false},
        {"shape 0", 1e-3f, 1, 0, false},
        {"negative shape", 1e-3f, 1, -3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gammaTailIsClamped(c.a, c.u, c.k, completeGamma(c.k)), c.skipped) << c.what;
}

TEST(WeibullTail, ShortcutGivesTheEquivalentNormalOfTheFullComputation) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float shapes[] = {1e-30f, 1e-3f, 0.1f, 0.5f, 1, 2, 3.3183f, 10, 100, 1e4f, 7e4f, 0, -2, inf, nan};
    const float scales[] = {1e-30f, 1e-3f, 1, 1.0078f, 10, 1e3f, 1e30f, 0, -1, inf};
    const int skipped = compareOverGrid(kWeibull, shapes, scales, 1e32f, weibullTailIsClamped);
    EXPECT_GT(skipped, 1000);
}

// Just inside and just outside the bounds on (x / u)^k, and a shape too
// large for the point.
TEST(WeibullTail, FullComputationNearTheLimits) {
    const LimitCase cases[] = {
        {"E = 30 * 1.01", 30.3f, 1, 1, true},
        {"E = 30 * (1 + 1e-7): within the margin", 30.000004f, 1, 1, false},
        {"E = 29.9", 29.9f, 1, 1, false},
        {"E = 2.9e38", 2.9e38f, 1, 1, true},
        {"E = 3.1e38: the margin below the single range", 3.1e38f, 1, 1, false},
        {"E = 31^10", 31, 1, 10, true},
        {"E = 30^(0.5) only", 30, 1, 0.5f, false},
        {"k / x = 1e6 exactly, E = 1.0001^500000", 0.5f, 0.49995f, 5e5f, true},
        {"k / x = 1.1e6, E = 1.0001^550000", 0.5f, 0.49995f, 5.5e5f, false},
        {"x of 0", 0, 1, 1, false},
        {"negative scale", 40, -1, 1, false},
        {"shape 0", 40, 1, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(weibullTailIsClamped(c.a, c.u, c.k), c.skipped) << c.what;
}

}  // namespace
