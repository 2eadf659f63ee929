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
double toStandardNormal(const Model& model, double x);

// Phi(-z) and Phi(z), each from its own complementary error function.
double normalUpperTail(double z);
double normalLowerTail(double z);

// phi(z), the standard normal density.
double normalDensity(double z);

}  // namespace exactform
