// The special and elementary functions at the points whose values the
// engine's results depend on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/elementary.h"
#include "engine/specialfunctions.h"

namespace {

// An expected value as stated to its last digit: the result must lie within
// half a unit of that digit.
struct Stated {
    double value;
    double halfUnit;
};

struct OneArgument {
    float x;
    Stated expected;
};

TEST(InverseNormal, StatedPoints) {
    const OneArgument cases[] = {
        {0.975f, {1.959964, 5e-7}},
        {0.025f, {-1.959964, 5e-7}},
        {0.02425f, {-1.972961, 5e-7}},    // the breakpoint itself: central formula
        {1.5e-7f, {-5.123447, 5e-7}},     // the lower clamp of the engine
        {0.99999982f, {5.090231, 5e-7}},  // the upper clamp 1 - 1.5e-7
    };
    for (const auto& c : cases)
        EXPECT_NEAR(inverseNormal(c.x), c.expected.value, c.expected.halfUnit) << "p = " << c.x;
    EXPECT_EQ(inverseNormal(0.5f), 0.0f);
}

struct GammaCase {
    float x;
    float a;
    Stated expected;
};

TEST(GammaFunction, CompleteAndIncompleteStatedPoints) {
    const GammaCase cases[] = {
        {0, 0.5f, {1.7724539, 5e-8}},
        {0, 2.5f, {1.3293403, 5e-8}},
        {0, -2.5f, {1.3293403, 5e-8}},   // Gamma(|a|)
        {1, 1, {0.6321205, 5e-8}},       // 1 - 1/e
        {25, 25, {0.52660, 5e-6}},       // the 40-term limit: short of the true P
        {40, 25, {0.99541, 5e-6}},
        {60, 25, {0.7644934, 5e-8}},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(gammaFunction(c.x, c.a), c.expected.value, c.expected.halfUnit)
            << "x = " << c.x << ", a = " << c.a;
}

TEST(GammaFunction, WholeNumbersAreExactFactorials) {
    const struct {
        float a;
        float expected;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 24}, {11, 3628800}};
    for (const auto& c : cases) EXPECT_EQ(gammaFunction(0, c.a), c.expected) << "a = " << c.a;
}

// Huge and non-finite arguments end (the products stop once infinite).
TEST(GammaFunction, HugeArgumentsEndWithInfinity) {
    EXPECT_TRUE(std::isinf(gammaFunction(0, 1e30f)));
    EXPECT_TRUE(std::isinf(gammaFunction(0, std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isinf(gammaFunction(0, 8388607.5f)));
    EXPECT_TRUE(std::isinf(gammaFunction(0, 200.5f)));
}

TEST(ErrorFunction, StatedPoints) {
    EXPECT_EQ(errorFunction(0), 1e-9f);  // a1 + ... + a5 = 0.999999999
    const OneArgument cases[] = {{1, {0.8427007, 5e-8}}, {-1, {-0.8427007, 5e-8}}};
    for (const auto& c : cases) EXPECT_NEAR(errorFunction(c.x), c.expected.value, c.expected.halfUnit);
    EXPECT_EQ(normalCdf(0), 0.5f);
}

TEST(Elementary, EdgeConventions) {
    const extended inf = std::numeric_limits<extended>::infinity();
    const extended nan = std::numeric_limits<extended>::quiet_NaN();
    EXPECT_EQ(squareRoot(-4), -4);
    EXPECT_EQ(squareRoot(4), 2);
    EXPECT_EQ(naturalLog(0), 0);
    EXPECT_EQ(naturalLog(-3), 0);
    EXPECT_EQ(naturalLog(inf), 0);
    EXPECT_EQ(naturalLog(nan), 0);
    EXPECT_EQ(naturalLog(std::numeric_limits<extended>::denorm_min()), 0);
    // 1e-40 is subnormal as a single but normal as an extended.
    EXPECT_NEAR(static_cast<double>(naturalLog(1e-40f)), -92.1034, 5e-5);
    EXPECT_EQ(truncation(-2.7L), -2);
    EXPECT_EQ(truncation(2.7L), 2);
}

// The whole-number test agrees with truncation over its range: halves,
// values one unit away from a whole number, signed zeros and subnormals.
TEST(Elementary, WholeTestAgreesWithTruncation) {
    const extended limit = kWholeTestLimit;
    const extended wholes[] = {0, 1, 2, 3, 7, 65535, 65536, 1e6L, 12345678901234567.0L,
                               std::nextafter(limit, 0.0L), 4503599627370496.0L};
    std::vector<extended> points = {-0.0L, 0.5L, 1.5L, 2.5L, 0.25L, 1e-30L,
                                    std::numeric_limits<extended>::denorm_min(),
                                    std::numeric_limits<extended>::min()};
    for (extended w : wholes) {
        points.push_back(w);
        points.push_back(std::nextafter(w, limit));
        points.push_back(std::nextafter(w, 0.0L));
        points.push_back(w + 0.5L);
    }
    for (extended x = 0.001L; x < limit; x = x * 1.37L + 0.11L) points.push_back(x);
    for (extended x : points) {
        for (extended signed_x : {x, -x}) {
            if (!(fabsl(signed_x) < limit)) continue;
            EXPECT_EQ(isWhole(signed_x), truncation(signed_x) == signed_x) << signed_x;
        }
    }
}

TEST(Elementary, PowerRule) {
    const struct {
        extended base;
        extended exponent;
        extended expected;
    } cases[] = {
        {7, 0, 1},          {0, 0, 1},     {0, 2.5L, 0},     {3, 5, 243},   {2, -2, 0.25L},
        {-2, 3, -8},        {-2, 2.6L, -8},  // B < 0: E rounded to 3, odd
        {-2, 2.4L, 4},      {-2, 2.5L, 4},   // ties to even
        {1, 1.08L, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(power(c.base, c.exponent), c.expected) << c.base << " ^ " << c.exponent;
    EXPECT_TRUE(std::isnan(power(0, -1)));
    EXPECT_NEAR(static_cast<double>(power(2, 0.5L)), std::sqrt(2.0), 1e-15);
    // Beyond the squaring limit the exponential form takes over.
    EXPECT_NEAR(static_cast<double>(power(1.0001L, 70000)), std::exp(70000 * std::log1p(1e-4)), 1e-6);
    // Whole exponents are multiplied out: exactly 2^-20 for 0.5^20.
    EXPECT_EQ(power(0.5L, 20), 1.0L / 1048576);
}

TEST(Elementary, PowerOfNonFiniteExponentsEnds) {
    const extended inf = std::numeric_limits<extended>::infinity();
    EXPECT_TRUE(std::isnan(power(-2, std::numeric_limits<extended>::quiet_NaN())));
    EXPECT_TRUE(std::isinf(power(2, inf)));
    EXPECT_EQ(power(2, -inf), 0);
    EXPECT_EQ(power(-2, 1e30L), power(2, 1e30L));  // an even whole exponent
}

// The shortcut for deep underflow gives exactly what expl gives: +0, from
// the bound down to the most negative finite extended and -infinity.
TEST(Elementary, ExponentialOfDeepUnderflowIsExpl) {
    const extended lowest = std::numeric_limits<extended>::lowest();
    const extended points[] = {kExponentialIsZeroBelow, std::nextafter(kExponentialIsZeroBelow, lowest),
                               -11462.8408203125L, -11500.5L, -12000, -1e6L, -1e20L, -1e300L, -1e4000L, lowest,
                               -std::numeric_limits<extended>::infinity()};
    for (extended x : points) {
        EXPECT_EQ(exponential(x), expl(x)) << x;
        EXPECT_FALSE(std::signbit(exponential(x))) << x;
    }
    for (extended x = kExponentialIsZeroBelow; x > -11500; x = x - 1.0L / 1024) EXPECT_EQ(expl(x), 0) << x;
    for (extended x = kExponentialIsZeroBelow; x > -1e6L; x = x * 1.0001L - 0.37L) EXPECT_EQ(expl(x), 0) << x;
    // Above the bound expl itself answers, down to its least subnormal.
    EXPECT_GT(exponential(-11399), 0);
}

// Likewise for overflow: +infinity, from the bound up to the largest finite
// extended and +infinity.
TEST(Elementary, ExponentialOfOverflowIsExpl) {
    const extended largest = std::numeric_limits<extended>::max();
    const extended inf = std::numeric_limits<extended>::infinity();
    const extended points[] = {kExponentialIsInfiniteAbove, std::nextafter(kExponentialIsInfiniteAbove, largest),
                               11462.8408203125L, 11500.5L, 12000, 16126.681640625L, 1e6L, 1e20L, 1e300L,
                               1e4000L, largest, inf};
    for (extended x : points) {
        EXPECT_EQ(exponential(x), expl(x)) << x;
        EXPECT_EQ(exponential(x), inf) << x;
    }
    for (extended x = kExponentialIsInfiniteAbove; x < 11500; x = x + 1.0L / 1024) EXPECT_EQ(expl(x), inf) << x;
    for (extended x = kExponentialIsInfiniteAbove; x < 1e6L; x = x * 1.0001L + 0.37L) EXPECT_EQ(expl(x), inf) << x;
    // Below the bound expl itself answers, up to the largest extended.
    EXPECT_LT(exponential(11356), inf);
}

}  // namespace
