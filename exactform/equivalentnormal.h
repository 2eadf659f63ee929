#pragma once
// A model's cdf and density at a point, and the normal distribution
// equivalent to it there (the one with the same cdf and density at x):
// sig* = phi(Phi^-1(F(x))) / f(x), mu* = x - sig* Phi^-1(F(x)). Phi^-1(F(x))
// is formed from the probability on the side of the tail where it is small
// (as toStandardNormal forms it), so that a point far out in either tail
// keeps its digits. At a design point, sig*(i) is the solve's slope(i).
#include "exactform/exactmodel.h"

namespace exactform {

struct EquivalentNormal {
    double cdf = 0;      // F(x)
    double pdf = 0;      // f(x)
    double muStar = 0;   // x - sigStar * Phi^-1(F(x))
    double sigStar = 0;  // phi(Phi^-1(F(x))) / f(x)
};

// For a usable model (isUsable). Where x lies outside the model's support, or
// so far out that the density is no longer a double, sigStar and muStar are
// not finite.
EquivalentNormal equivalentNormalAt(const Model& model, double x);

}  // namespace exactform
