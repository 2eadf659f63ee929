#include "beyondform/integral.h"

#include <boost/math/special_functions/erf.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "beyondform/failuremixture.h"
#include "beyondform/hermiterule.h"
#include "exactform/mathpolicy.h"
#include "exactform/transforms.h"

namespace beyondform {

namespace {

using exactform::Variable;

constexpr std::size_t kMaxQuadratureDimension = 3;  // up to 4 variables
// The two Gauss-Hermite orders per dimension of the tensor rule (1, 2, 3):
// on 53 generated reference sets, 10 and 14 in three dimensions gave a
// smaller worst error (1.0e-3) than 12 and 16 (1.4e-3) at two thirds of the
// nodes; in one and two dimensions the errors stay below 1e-9 and 1e-6.
constexpr int kOrders[kMaxQuadratureDimension + 1][2] = {{1, 1}, {32, 48}, {16, 24}, {10, 14}};
// The difference of the two orders can understate the error of the higher
// one where heavy-tailed loads (FRECHET) make the integrand far from normal:
// against nested adaptive Gauss-Kronrod quadrature of the 36 sets of three
// and four variables of two generated files the true error reached 1.4
// times it at these orders (2.5 times at 12 and 16 against tensor
// Gauss-Legendre rules; four variables, FRECHET loads), so four times it is
// the error stated.
constexpr double kErrorFactor = 4;
constexpr int kSamples = 4096;

// One variable: G < 0 where sign X < 0, in closed form.
IntegralResult oneVariable(const Variable& v) {
    const double z = exactform::toStandardNormal(v.model, 0);
    const double below = exactform::normalLowerTail(z);
    const double above = exactform::normalUpperTail(z);
    IntegralResult result;
    result.method = IntegralMethod::quadrature;
    result.pf = v.sign > 0 ? below : above;
    result.complement = v.sign > 0 ? above : below;
    result.error = 0;
    return result;
}

// The sum of share(j) / q(j) over the tensor rule of the given order on q(j).
// The last coordinate runs fastest; coordinate r, and its term of the
// others' sum, is mapped again only when one of z(0) .. z(r) has moved.
double tensorSum(const FailureIntegrand& integrand, std::size_t j, int order) {
    const HermiteRule& rule = hermiteRule(order);
    const MixtureComponent& component = integrand.components()[j];
    const std::size_t d = integrand.dimension();
    const std::size_t nodes = rule.nodes.size();
    std::vector<std::size_t> at(d, 0);
    std::vector<double> z(d);
    std::vector<double> v(d);
    // Running sums over coordinates 0 .. r - 1 at entry r: the others' signed sum, |z|^2, the weight.
    std::vector<double> others(d + 1, 0);
    std::vector<double> squares(d + 1, 0);
    std::vector<double> weight(d + 1, 1);
    double sum = 0;
    std::size_t moved = 0;  // the first coordinate whose node changed
    for (;;) {
        for (std::size_t r = moved; r < d; ++r) {
            z[r] = rule.nodes[at[r]];
            v[r] = FailureIntegrand::coordinate(component, r, z);
            others[r + 1] = others[r] + integrand.term(r, v[r]);
            squares[r + 1] = squares[r] + z[r] * z[r];
            weight[r + 1] = weight[r] * rule.weights[at[r]];
        }
        sum += weight[d] * integrand.ratioAt(j, v, others[d], squares[d]);
        std::size_t r = d;
        while (r > 0 && ++at[r - 1] == nodes) at[--r] = 0;
        if (r == 0) return sum;
        moved = r - 1;
    }
}

struct Estimate {
    double value;
    double error;  // relative
};

Estimate byQuadrature(const FailureIntegrand& integrand) {
    const int* orders = kOrders[integrand.dimension()];
    double low = 0;
    double high = 0;
    for (std::size_t j = 0; j < integrand.components().size(); ++j) {
        low += tensorSum(integrand, j, orders[0]);
        high += tensorSum(integrand, j, orders[1]);
    }
    return {high, kErrorFactor * std::fabs(high - low) / high};
}

// Importance sampling from the mixture of the fitted normals: a component
// drawn in proportion to its weight pi, then a point of it.
Estimate bySampling(const FailureIntegrand& integrand, std::uint64_t seed) {
    const std::vector<MixtureComponent>& components = integrand.components();
    std::vector<double> weights;
    double largest = -HUGE_VAL;
    for (const MixtureComponent& c : components) largest = std::max(largest, c.logWeight + c.logDet);
    for (const MixtureComponent& c : components) weights.push_back(std::exp(c.logWeight + c.logDet - largest));
    std::mt19937_64 random(seed);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::normal_distribution<double> normal;
    const std::size_t d = integrand.dimension();
    std::vector<double> z(d);
    std::vector<double> scratch(d);
    double total = 0;
    for (const double w : weights) total += w;
    double sum = 0;
    double squares = 0;
    for (int s = 0; s < kSamples; ++s) {
        const std::size_t j = pick(random);
        for (double& t : z) t = normal(random);
        // share(j) / q(j) is f pi(j) / sum pi q; divided by the chance pi(j)
        // of drawing j it is f / sum pi q for every j alike.
        const double value = integrand.shareRatio(j, z, scratch) * total / weights[j];
        sum += value;
        squares += value * value;
    }
    const double mean = sum / kSamples;
    const double variance = std::max(squares / kSamples - mean * mean, 0.0);
    return {mean, std::sqrt(variance / kSamples) / mean};
}

// G at the origin of standard normal space, every variable at its median.
double medianMargin(const std::vector<Variable>& variables) {
    double g = 0;
    for (const Variable& v : variables) g += v.sign * exactform::fromStandardNormal(v.model, 0).x;
    return g;
}

// FNV-1a over the bytes of every parameter and sign.
std::uint64_t mix(std::uint64_t hash, double value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (const unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ULL;
    return hash;
}

}  // namespace

std::uint64_t seedOf(const std::vector<Variable>& variables) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const Variable& v : variables) {
        hash = mix(hash, static_cast<double>(static_cast<int>(v.model.family)));
        hash = mix(hash, v.model.u);
        hash = mix(hash, v.model.k);
        hash = mix(hash, v.sign);
    }
    return hash;
}

const char* integralMethodText(IntegralMethod method) {
    switch (method) {
        case IntegralMethod::quadrature: return "quadrature";
        case IntegralMethod::sampling: return "sampling";
        case IntegralMethod::noDesignPoint: return "no-design-point";
        default: return "not-finite";
    }
}

IntegralResult integrateFailure(const std::vector<Variable>& variables,
                                const std::vector<std::vector<double>>& designPoints, std::uint64_t seed) {
    IntegralResult result;
    if (variables.empty() || designPoints.empty()) return result;
    if (variables.size() == 1) return oneVariable(variables.front());
    // The origin in the failure domain: the small probability is that of G > 0.
    const bool complement = medianMargin(variables) < 0;
    std::vector<Variable> side = variables;
    if (complement)
        for (Variable& v : side) v.sign = -v.sign;
    const FailureIntegrand integrand(side, designPoints);
    const bool quadrature = integrand.dimension() <= kMaxQuadratureDimension;
    const Estimate estimate = quadrature ? byQuadrature(integrand) : bySampling(integrand, seed);
    if (!std::isfinite(estimate.value) || !std::isfinite(estimate.error)) {
        result.method = IntegralMethod::notFinite;
        return result;
    }
    result.method = quadrature ? IntegralMethod::quadrature : IntegralMethod::sampling;
    result.error = estimate.error;
    result.pf = complement ? 1 - estimate.value : estimate.value;
    result.complement = complement ? estimate.value : 1 - estimate.value;
    return result;
}

double indexOfProbability(double pf, double complement) {
    constexpr double kSqrt2 = 1.41421356237309504880;
    if (pf <= complement) return kSqrt2 * boost::math::erfc_inv(2 * pf, exactform::MathPolicy());
    return -kSqrt2 * boost::math::erfc_inv(2 * complement, exactform::MathPolicy());
}

double integralIndex(const IntegralResult& result) { return indexOfProbability(result.pf, result.complement); }

}  // namespace beyondform
