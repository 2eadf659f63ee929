#pragma once
// The model of the resistance, variable 1, for a trial nominal value Xn(1),
// refitted as the engine's fit does: the mean |MEAN/NOMINAL * Xn(1)| with
// the same C.O.V.; FRECHET and WEIBULL keep their shape and their scale
// follows the mean.
#include "exactform/exactmodel.h"

namespace exactform {

// The GUMBEL constants pi / sqrt(6) and Euler's constant, as the fit uses them.
struct GumbelConstants {
    double scale;
    double shift;
};
constexpr GumbelConstants kExactGumbel{1.28254983016118640, 0.57721566490153286};

struct ResistanceFit {
    Family family = Family::normal;
    double meanPerNominal = 1;  // MEAN/NOMINAL
    double cov = 0;             // C.O.V.
    double shape = 1;           // FRECHET and WEIBULL: the shape k they keep
    GumbelConstants gumbel = kExactGumbel;
};

Model fitResistance(const ResistanceFit& fit, double nominal);

}  // namespace exactform
