#include "study/modelfit.h"

#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>

#include "exactform/mathpolicy.h"

namespace study {

namespace {

struct Word {
    const char* word;
    const char* canonical;
    exactform::Family family;
};

constexpr Word kWords[] = {
    {"NORMAL", "NORMAL", exactform::Family::normal},     {"LOGNOR", "LOGNOR", exactform::Family::lognormal},
    {"LOGNORMAL", "LOGNOR", exactform::Family::lognormal}, {"GAMMA", "GAMMA", exactform::Family::gamma},
    {"GUMBEL", "GUMBEL", exactform::Family::gumbel},     {"FRECHE", "FRECHE", exactform::Family::frechet},
    {"FRECHET", "FRECHE", exactform::Family::frechet},   {"WEIBUL", "WEIBUL", exactform::Family::weibull},
    {"WEIBULL", "WEIBUL", exactform::Family::weibull},
};

// The C.O.V. of a FRECHET (sign -1) or WEIBULL (sign +1) variable of shape
// 1/w: sqrt(Gamma(1 + 2 s w) / Gamma(1 + s w)^2 - 1), from the logarithms of
// the Gamma functions so that a small w keeps its digits.
double shapeCov(double sign, double w) {
    using boost::math::lgamma;
    const exactform::MathPolicy policy;
    return std::sqrt(std::expm1(lgamma(1 + 2 * sign * w, policy) - 2 * lgamma(1 + sign * w, policy)));
}

// The shape k = 1/w whose C.O.V. is cov: TOMS 748 on w within the bracket
// where the C.O.V. is finite (FRECHET: w < 1/2) and grows from near 0.
bool solveShape(double sign, double cov, double& shape) {
    const double low = 1e-9;
    const double high = sign < 0 ? 0.5 - 1e-12 : 4.0;
    const auto f = [&](double w) { return shapeCov(sign, w) - cov; };
    if (!(f(low) < 0 && f(high) > 0)) return false;
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(f, low, high, boost::math::tools::eps_tolerance<double>(52),
                                                        iterations, exactform::MathPolicy());
    shape = 2 / (root.first + root.second);
    return std::isfinite(shape);
}

}  // namespace

Text canonicalWord(const Text& word) {
    const Text upper = upperCase(word);
    for (const Word& w : kWords)
        if (upper == w.word) return w.canonical;
    return Text();
}

bool modelFit(const Text& word, double bias, double cov, exactform::ResistanceFit& fit) {
    fit = exactform::ResistanceFit();
    fit.meanPerNominal = bias;
    fit.cov = cov;
    for (const Word& w : kWords)
        if (word == w.word) fit.family = w.family;
    if (fit.family == exactform::Family::frechet) return solveShape(-1, cov, fit.shape);
    if (fit.family == exactform::Family::weibull) return solveShape(1, cov, fit.shape);
    return true;
}

}  // namespace study
