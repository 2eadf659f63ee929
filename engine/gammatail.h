#pragma once
// Far in the lower tail the gamma model's equivalent normal does not depend
// on the exact cdf and pdf: the cdf is clamped up to 1.5e-7 and the pdf
// floored at 1e-4. A DESIGN search that misses its target spends most of its
// iterations there. gammaTailIsClamped tells, from upper bounds formed in log
// space with one logarithm, that both values as the model computes them (the
// 40-term cdf and the closed-form pdf) lie surely below those limits, so the
// series, its powers and its exponentials need not be formed.
//
// Needs the model's r = x * u, scale u, shape k and the double Gamma(k) it
// uses. Answers false whenever it cannot be sure: outside r > 0, u > 0,
// 0 < k <= 171, or where a step of the full computation could overflow, or
// where a bound comes within a factor e of its limit (the rounding of the
// full computation moves its result by far less than that).
bool gammaTailIsClamped(float r, float u, float k, double completeGammaK);
