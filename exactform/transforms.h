#pragma once
// The exact transformations between a model's own space and standard normal
// space, x = F^-1(Phi(z)) and z = Phi^-1(F(x)). Each is evaluated from the
// probability on the side of the tail where it is small (erfc, gamma_q and
// gamma_q_inv, log1p, expm1), so that points up to eight standard deviations
// out keep their digits.
#include "exactform/exactmodel.h"

namespace exactform {

// A point of a model mapped from standard normal space, with dx/dz and
// d2x/dz2 there.
struct Mapped {
    double x;
    double slope;
    double curvature;
};

Mapped fromStandardNormal(const Model& model, double z);

// A model's distribution at a point of its own space: F(x), 1 - F(x) and
// f(x), each from the family's own formula (the extreme-value families as
// F = exp(-e), or 1 - F = exp(-e) for WEIBULL, so that f = |de/dx| exp(-e)),
// and z = Phi^-1(F(x)) from whichever of F and 1 - F is small. Outside a
// positive family's support F is 0, 1 - F is 1, f is 0 and z is -infinity.
struct TailPoint {
    double below;    // F(x)
    double above;    // 1 - F(x)
    double density;  // f(x)
    double z;        // Phi^-1(F(x))
};

TailPoint tailPointAt(const Model& model, double x);

// F(x) where below, else 1 - F(x): the one asked for, as tailPointAt gives
// it, without the other, the density or z (the integral of beyondform takes
// one side at every node of its rules).
double cdfSide(const Model& model, double x, bool below);

// z = Phi^-1(F(x)), as tailPointAt gives it.
double toStandardNormal(const Model& model, double x);

// Phi(-z) and Phi(z), each from its own complementary error function.
double normalUpperTail(double z);
double normalLowerTail(double z);

// phi(z), the standard normal density.
double normalDensity(double z);

}  // namespace exactform
