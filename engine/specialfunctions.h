#pragma once
// The special functions of the engine. Each takes single arguments and
// returns a single result; tables and working values are double and every
// expression is evaluated in extended.
#include "textlayer/extended.h"

Single inverseNormal(Single p);           // z with Phi(z) = p, for 0 < p < 1
Single errorFunction(Single x);          // erf(x)
Single gammaFunction(Single x, Single a);  // x = 0: Gamma(|a|); else P(|a|, x)
// The two halves of gammaFunction, for a caller that needs Gamma(|a|) and
// P(|a|, x) of one a: the double Gamma(|a|), and gammaFunction(x, a) given it.
Double completeGamma(Single a);
Single gammaFunctionWith(Single x, Single a, Double completeGammaOfA);
Single normalCdf(Single z);              // Phi(z) from errorFunction

// The density constant 1/sqrt(2 pi) as the engine writes it, to 8 digits.
constexpr double kDensityConstant = 0.39894228;

// P(k, r), the regularized lower incomplete gamma function to full extended
// precision, evaluated in log space; for the far tails and huge shapes where
// gammaFunction overflows. Needs r > 0 and k > 0.
extended regularizedGammaAccurate(extended k, extended r);
