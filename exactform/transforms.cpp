/*
 * Moves points between standard normal space and the space of a model, and evaluates distribution
 * functions there. Going out, a z is split into its two normal tail probabilities, which are
 * inverted by the family's formula; coming back, the family's formula gives both tails and the
 * smaller one is inverted to z. The parameters u and k change meaning with the family, so each
 * function branches on it first. Nothing is stored between calls, and they may come in any order.
 */
#include "exactform/transforms.h"

#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <limits>

#include "exactform/mathpolicy.h"

namespace exactform {

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kInvSqrt2Pi = 0.39894228040143267794;

// Phi(z) and 1 - Phi(z), each from its own complementary error function.
struct Tails {
    double below;
    double above;
};

Tails normalTails(double z) {
    return {0.5 * boost::math::erfc(-z / kSqrt2, MathPolicy()), 0.5 * boost::math::erfc(z / kSqrt2, MathPolicy())};
}

// -ln p, from p itself where it is small and from its complement q = 1 - p
// where p is near 1.
double minusLog(double p, double q, bool pIsSmall) { return pIsSmall ? -std::log(p) : -std::log1p(-q); }

// Phi^-1 of a probability given with its complement.
double normalQuantile(double below, double above) {
    // The normal cdf is 0.5 erfc(-z / sqrt(2)), solved here for z. Taking the smaller side keeps
    // the argument of erfc_inv at 1 or less; equal sides of 0.5 give erfc_inv(1) = 0 and so z = 0.
    if (below <= above) return -kSqrt2 * boost::math::erfc_inv(2 * below, MathPolicy());
    return kSqrt2 * boost::math::erfc_inv(2 * above, MathPolicy());
}

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

}  // namespace

double normalUpperTail(double z) { return 0.5 * boost::math::erfc(z / kSqrt2, MathPolicy()); }

double normalLowerTail(double z) { return 0.5 * boost::math::erfc(-z / kSqrt2, MathPolicy()); }

double normalDensity(double z) { return kInvSqrt2Pi * std::exp(-0.5 * z * z); }

// The normal and lognormal families return early in closed form. Every other branch must set x,
// slope and logDensitySlope, because the curvature after the switch is built from the last two.
Mapped fromStandardNormal(const Model& m, double z) {
    const double u = m.u;
    const double k = m.k;
    if (m.family == Family::normal) return {u + k * z, k, 0};
    if (m.family == Family::lognormal) {
        const double x = std::exp(u + k * z);
        // Each derivative of exp(u + k z) with respect to z brings down another factor k.
        return {x, k * x, k * k * x};
    }
    const Tails t = normalTails(z);
    const double density = normalDensity(z);
    Mapped mapped{};
    double logDensitySlope = 0;  // d ln f / dx at x
    switch (m.family) {
        case Family::gamma: {
            // Here k is the shape and u the rate, and r = u x is the unit-rate variable. The sign
            // of z picks the inverse whose probability is at most 0.5.
            const double r = z <= 0 ? boost::math::gamma_p_inv(k, t.below, MathPolicy())
                                    : boost::math::gamma_q_inv(k, t.above, MathPolicy());
            mapped.x = r / u;
            // gamma_p_derivative is a density in r, so the factor u turns it into the density in
            // x.
            mapped.slope = density / (u * boost::math::gamma_p_derivative(k, r, MathPolicy()));
            logDensitySlope = (k - 1) / mapped.x - u;
            break;
        }
        case Family::gumbel: {
            // F = exp(-e): x = u - ln(e) / k, f = k e F.
            const double e = minusLog(t.below, t.above, z <= 0);
            mapped.x = u - std::log(e) / k;
            mapped.slope = density / (k * e * t.below);
            // ln f is ln e - e plus a constant, and de/dx = -k e, which gives -k + k e.
            logDensitySlope = k * (e - 1);
            break;
        }
        case Family::frechet: {
            // F = exp(-e), e = (u / x)^k: x = u e^(-1/k), f = k e F / x.
            const double e = minusLog(t.below, t.above, z <= 0);
            mapped.x = u * std::pow(e, -1 / k);
            mapped.slope = density * mapped.x / (k * e * t.below);
            // As for Gumbel, but d ln e/dx is -k / x and the density's 1 / x adds another -1 / x.
            logDensitySlope = (k * e - k - 1) / mapped.x;
            break;
        }
        default: {
            // Weibull: 1 - F = exp(-e), e = (x / u)^k: x = u e^(1/k), f = k e (1 - F) / x.
            const double e = minusLog(t.above, t.below, z >= 0);
            // The tails swap roles here, so e is tiny in the lower tail. With u = 1, k = 12 and z
            // = -8, e is about 6.2e-16 and its twelfth root gives x of about 0.054.
            mapped.x = u * std::pow(e, 1 / k);
            mapped.slope = density * mapped.x / (k * e * t.above);
            logDensitySlope = (k - 1 - k * e) / mapped.x;
            break;
        }
    }
    // dx/dz = phi(z) / f(x), so d2x/dz2 = dx/dz (-z - d ln f/dx dx/dz).
    mapped.curvature = mapped.slope * (-z - logDensitySlope * mapped.slope);
    return mapped;
}

TailPoint tailPointAt(const Model& m, double x) {
    const double u = m.u;
    const double k = m.k;
    // The normal families: z first, in closed form.
    const auto fromZ = [](double z, double density) {
        const Tails t = normalTails(z);
        return TailPoint{t.below, t.above, density, z};
    };
    const TailPoint outside{0, 1, 0, kMinusInfinity};
    // The others: z from whichever of F and 1 - F is small.
    const auto fromTails = [](double below, double above, double density) {
        return TailPoint{below, above, density, normalQuantile(below, above)};
    };
    switch (m.family) {
        case Family::normal: return fromZ((x - u) / k, normalDensity((x - u) / k) / k);
        case Family::lognormal: {
            // Written as a negation so that a NaN x also returns here, along with zero and
            // negative values, before the logarithm.
            if (!(x > 0)) return outside;
            const double z = (std::log(x) - u) / k;
            return fromZ(z, normalDensity(z) / (k * x));
        }
        case Family::gamma: {
            const double r = u * x;
            // The test is on the product because r is what the gamma functions receive.
            if (!(r > 0)) return outside;
            return fromTails(boost::math::gamma_p(k, r, MathPolicy()), boost::math::gamma_q(k, r, MathPolicy()),
                             u * boost::math::gamma_p_derivative(k, r, MathPolicy()));
        }
        case Family::gumbel: {
            const double e = std::exp(-k * (x - u));
            const double F = std::exp(-e);
            // expm1 keeps the digits of 1 - F far up the tail: for e = 1e-17, exp(-e) rounds to 1
            // and a plain subtraction would give 0.
            return fromTails(F, -std::expm1(-e), k * e * F);
        }
        case Family::frechet: {
            if (!(x > 0)) return outside;
            const double e = std::pow(u / x, k);
            const double F = std::exp(-e);
            return fromTails(F, -std::expm1(-e), k * e * F / x);
        }
        default: {
            if (!(x > 0)) return outside;
            // e grows with x here, unlike the Gumbel and Frechet exponents, so exp(-e) is the
            // survival function and expm1 serves F.
            const double e = std::pow(x / u, k);
            const double survival = std::exp(-e);
            return fromTails(-std::expm1(-e), survival, k * e * survival / x);
        }
    }
}

// Repeats the family formulas of tailPointAt, so a change to one must be made in both or the two
// will disagree.
double cdfSide(const Model& m, double x, bool below) {
    const double u = m.u;
    const double k = m.k;
    const double outside = below ? 0 : 1;
    switch (m.family) {
        case Family::normal: return below ? normalLowerTail((x - u) / k) : normalUpperTail((x - u) / k);
        case Family::lognormal: {
            if (!(x > 0)) return outside;
            const double z = (std::log(x) - u) / k;
            return below ? normalLowerTail(z) : normalUpperTail(z);
        }
        case Family::gamma: {
            const double r = u * x;
            if (!(r > 0)) return outside;
            return below ? boost::math::gamma_p(k, r, MathPolicy()) : boost::math::gamma_q(k, r, MathPolicy());
        }
        case Family::gumbel: {
            const double e = std::exp(-k * (x - u));
            return below ? std::exp(-e) : -std::expm1(-e);
        }
        case Family::frechet: {
            if (!(x > 0)) return outside;
            const double e = std::pow(u / x, k);
            return below ? std::exp(-e) : -std::expm1(-e);
        }
        default: {
            if (!(x > 0)) return outside;
            const double e = std::pow(x / u, k);
            // The two expressions stand in the opposite order to the Frechet case, since exp(-e)
            // is 1 - F here.
            return below ? -std::expm1(-e) : std::exp(-e);
        }
    }
}

double toStandardNormal(const Model& m, double x) { return tailPointAt(m, x).z; }

}  // namespace exactform
