/*
 * Derives the matching normal from a single tail evaluation at x.
 */
#include "exactform/equivalentnormal.h"

#include "exactform/transforms.h"

namespace exactform {

EquivalentNormal equivalentNormalAt(const Model& model, double x) {
    const TailPoint tail = tailPointAt(model, x);
    EquivalentNormal normal;
    normal.cdf = tail.below;
    normal.pdf = tail.density;
    normal.sigStar = normalDensity(tail.z) / tail.density;
    // A normal model of mean 10, deviation 2, at x = 14 has z = 2, so 14 - 2 * 2 returns 10.
    normal.muStar = x - normal.sigStar * tail.z;
    return normal;
}

}  // namespace exactform
