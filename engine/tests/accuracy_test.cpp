// The ACCURACY tables in the head comments of the special functions,
// measured again: each row draws its points from a fixed seed over the
// row's domain, compares the kernel with a Boost.Math reference (in extended,
// or in 50 digits for the extended kernel) and fails if the peak or the rms
// error exceeds the figure the table states.
#include <gtest/gtest.h>

#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>

#include "engine/specialfunctions.h"

namespace {

using Reference = boost::multiprecision::cpp_bin_float_50;

// Uniform draws from a fixed seed, formed from the generator's bits alone so
// that every standard library draws the same points.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : engine_(seed) {}

    // A uniform draw from [low, high).
    extended uniform(extended low, extended high) {
        const extended unit = static_cast<extended>(engine_() >> 11) * 0x1p-53L;
        return low + (high - low) * unit;
    }

    // A draw whose logarithm is uniform over [ln low, ln high).
    extended logUniform(extended low, extended high) { return expl(uniform(logl(low), logl(high))); }

private:
    std::mt19937_64 engine_;
};

// The error of the kernel at one drawn point, or nothing where the draw
// lies outside the row's domain (a row then draws again).
// Each rounds its draw to the single the kernel takes, and evaluates the
// reference at that single.
using ErrorAt = std::function<std::optional<extended>(Draws&)>;

struct Row {
    const char* name;
    int points;
    double peak;  // as the table states them
    double rms;
    ErrorAt errorAt;
};

extended relativeError(extended value, extended reference) { return fabsl(value - reference) / fabsl(reference); }

// Phi^-1(p) = -sqrt 2 erfc^-1(2p).
extended inverseNormalErrorAt(float p) {
    return relativeError(inverseNormal(p), -boost::math::erfc_inv(2 * static_cast<extended>(p)) * sqrtl(2));
}

std::optional<extended> inverseNormalCentralError(Draws& draws) {
    return inverseNormalErrorAt(toSingle(draws.uniform(0.02425L, 0.97575L)));
}

// Half the points in each tail, spread evenly on a log scale down to the
// engine's clamp.
std::optional<extended> inverseNormalTailError(Draws& draws) {
    const extended tail = draws.logUniform(1.5e-7L, 0.02425L);
    return inverseNormalErrorAt(toSingle(draws.uniform(0, 1) < 0.5L ? tail : 1 - tail));
}

std::optional<extended> errorFunctionError(Draws& draws) {
    const float x = toSingle(draws.uniform(-6, 6));
    return fabsl(errorFunction(x) - boost::math::erf(static_cast<extended>(x)));
}

// Phi(z) = erfc(-z / sqrt 2) / 2, which keeps its relative accuracy in the
// lower tail.
extended exactNormalCdf(float z) { return boost::math::erfc(-static_cast<extended>(z) / sqrtl(2)) / 2; }

std::optional<extended> normalCdfAbsoluteError(Draws& draws) {
    const float z = toSingle(draws.uniform(-8, 8));
    return fabsl(normalCdf(z) - exactNormalCdf(z));
}

std::optional<extended> normalCdfRelativeError(Draws& draws, extended low, extended high) {
    const float z = toSingle(draws.uniform(low, high));
    return relativeError(normalCdf(z), exactNormalCdf(z));
}

std::optional<extended> completeGammaFractionError(Draws& draws) {
    const float a = toSingle(draws.uniform(0.001L, 34));
    if (a == truncl(a)) return std::nullopt;
    return relativeError(gammaFunction(0, a), boost::math::tgamma(static_cast<extended>(a)));
}

std::optional<extended> completeGammaWholeError(Draws& draws) {
    const float a = toSingle(floorl(draws.uniform(1, 35)));
    return relativeError(gammaFunction(0, a), boost::math::tgamma(static_cast<extended>(a)));
}

// Where x <= A the 40-term series has converged, so the true P is its
// reference.
std::optional<extended> incompleteGammaError(Draws& draws) {
    const float a = toSingle(draws.uniform(0.5L, 20.5L));
    const float x = toSingle(draws.uniform(0, a));
    if (x <= 0 || x > a) return std::nullopt;
    const extended P = boost::math::gamma_p(static_cast<extended>(a), static_cast<extended>(x));
    if (!(P > 1e-30L)) return std::nullopt;
    return relativeError(gammaFunction(x, a), P);
}

// P(k, r) for k drawn on a log scale and r within `spread` standard
// deviations (sqrt k) of the mean k, or from 0 to 2k for small k.
std::optional<extended> accurateGammaError(Draws& draws, extended kLow, extended kHigh, extended spread) {
    const extended k = draws.logUniform(kLow, kHigh);
    const extended halfWidth = fminl(spread * sqrtl(k), k);
    const extended r = draws.uniform(k - halfWidth, k + halfWidth);
    if (!(r > 0)) return std::nullopt;
    const Reference P = boost::math::gamma_p(Reference(k), Reference(r));
    return relativeError(regularizedGammaAccurate(k, r), static_cast<extended>(P));
}

using std::placeholders::_1;

const Row kRows[] = {
    {"InverseNormalCentral", 100000, 6.1e-8, 2.6e-8, inverseNormalCentralError},
    {"InverseNormalTails", 100000, 6.0e-8, 2.7e-8, inverseNormalTailError},
    {"ErrorFunction", 200000, 1.7e-7, 6.9e-8, errorFunctionError},
    {"NormalCdfAbsolute", 200000, 1.3e-7, 3.8e-8, normalCdfAbsoluteError},
    {"NormalCdfUpperHalf", 100000, 2.0e-7, 4.6e-8, std::bind(normalCdfRelativeError, _1, 0, 8)},
    {"NormalCdfLowerHalf", 100000, 6.3e-5, 1.1e-5, std::bind(normalCdfRelativeError, _1, -3, 0)},
    {"CompleteGammaFraction", 200000, 6.0e-8, 2.6e-8, completeGammaFractionError},
    {"CompleteGammaWhole", 1000, 3.8e-8, 1.9e-8, completeGammaWholeError},
    {"IncompleteGamma", 100000, 6.0e-8, 2.6e-8, incompleteGammaError},
    {"AccurateGammaSmallShapes", 5000, 1.0e-16, 7.7e-18, std::bind(accurateGammaError, _1, 0.5L, 171, 10)},
    {"AccurateGammaLargeShapes", 2000, 1.2e-14, 1.2e-15, std::bind(accurateGammaError, _1, 171, 1e4L, 10)},
    {"AccurateGammaHugeShapes", 1000, 1.8e-12, 1.5e-13, std::bind(accurateGammaError, _1, 1e4L, 1e6L, 10)},
};

// A row shows by its name in a failure.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class Accuracy : public testing::TestWithParam<Row> {};

TEST_P(Accuracy, WithinTheStatedFigures) {
    const Row& row = GetParam();
    Draws draws(20240518);
    extended peak = 0;
    extended sumOfSquares = 0;
    for (int n = 0; n < row.points;) {
        const std::optional<extended> error = row.errorAt(draws);
        if (!error) continue;
        peak = fmaxl(peak, *error);
        sumOfSquares = sumOfSquares + *error * *error;
        ++n;
    }
    const extended rms = sqrtl(sumOfSquares / row.points);
    EXPECT_LE(peak, row.peak);
    EXPECT_LE(rms, row.rms);
}

INSTANTIATE_TEST_SUITE_P(Tables, Accuracy, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
