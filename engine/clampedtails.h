#pragma once
#include "textlayer/extended.h"
// Far in a tail a model's equivalent normal does not depend on its exact cdf
// and pdf: the cdf is clamped to 1.5e-7 or 1 - 1.5e-7 and the pdf floored at
// 1e-4. A DESIGN search that misses its target spends most of its iterations
// there. These tests tell, without forming the model's powers, series and
// exponentials, that the values the model would compute are surely clamped
// and floored. Each answers false whenever it cannot be sure: outside the
// model's ordinary range, where a step of the full computation could
// overflow, or where a bound comes near its limit (the margins are far wider
// than the rounding of the full computation).

// GAMMA: both the 40-term cdf and the pdf below the lower clamp and the
// floor, from upper bounds formed in log space with one logarithm. Needs the
// model's r = x * u, scale u, shape k and the double Gamma(k) it uses; false
// outside r > 0, u > 0, 0 < k <= 171.
bool gammaTailIsClamped(Single r, Single u, Single k, Double completeGammaK);

// WEIBUL: the cdf 1 - e^-E at the upper clamp and the pdf below the floor,
// from E = (x / u)^k between 30 and the single range (judged on x / u against
// bounds that depend on k alone) and k / x at most 1e6; false outside x > 0,
// u > 0, k > 0.
bool weibullTailIsClamped(Single x, Single u, Single k);
