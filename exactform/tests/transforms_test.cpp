// The exact transformations: values far out in both tails against
// references computed to 50 digits outside the project, the two directions
// as inverses of each other, and dx/dz against a difference quotient.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exactform/equivalentnormal.h"
#include "exactform/transforms.h"

namespace {

using exactform::Family;
using exactform::Model;

struct TailCase {
    Family family;
    double u;
    double k;
    double z;
    double x;  // F^-1(Phi(z))
};

const TailCase kTails[] = {
    {Family::gamma, 2.0, 9.5, -8, 0.05497530388328572},
    {Family::gumbel, 1.0, 5.0, -8, 0.28885361866677428},
    {Family::frechet, 1.0, 6.0, -8, 0.55287575099787457},
    {Family::weibull, 1.0, 12.0, -8, 0.054053205525114137},
    {Family::lognormal, 0.5, 0.25, -8, 0.22313016014842983},
    {Family::gamma, 2.0, 9.5, -3, 1.4102973792622891},
    {Family::gumbel, 1.0, 5.0, -3, 0.62235207920182502},
    {Family::frechet, 1.0, 6.0, -3, 0.73000302525369332},
    {Family::weibull, 1.0, 12.0, -3, 0.57661090902814988},
    {Family::lognormal, 0.5, 0.25, -3, 0.77880078307140487},
    {Family::gamma, 2.0, 9.5, 3, 10.717798710308359},
    {Family::gumbel, 1.0, 5.0, 3, 2.3214101785113245},
    {Family::frechet, 1.0, 6.0, 3, 3.0076984410739046},
    {Family::weibull, 1.0, 12.0, 3, 1.1704090467690981},
    {Family::lognormal, 0.5, 0.25, 3, 3.4903429574618414},
    // Phi(8) is 1 - 6.2e-16: formed as 1 - Phi(-8) in double it would keep one digit.
    {Family::gamma, 2.0, 9.5, 8, 28.995929304171097},
    {Family::gumbel, 1.0, 5.0, 8, 8.0026874319829099},
    {Family::frechet, 1.0, 6.0, 8, 342.26074538711592},
    {Family::weibull, 1.0, 12.0, 8, 1.3448883416165144},
    {Family::lognormal, 0.5, 0.25, 8, 12.182493960703473},
};

std::string traceOf(const TailCase& c) {
    return "family " + std::to_string(static_cast<int>(c.family)) + " z " + std::to_string(c.z);
}

TEST(Transforms, TailValuesKeepTheirDigits) {
    for (const TailCase& c : kTails) {
        SCOPED_TRACE(traceOf(c));
        const Model model{c.family, c.u, c.k, 0};
        EXPECT_NEAR(exactform::fromStandardNormal(model, c.z).x, c.x, 1e-13 * c.x);
        EXPECT_NEAR(exactform::toStandardNormal(model, c.x), c.z, 1e-12 * std::fabs(c.z));
    }
}

TEST(Transforms, SlopeAndCurvatureAreTheDerivatives) {
    for (const TailCase& c : kTails) {
        SCOPED_TRACE(traceOf(c));
        const Model model{c.family, c.u, c.k, 0};
        const double h = 1e-5;
        const double quotient = (exactform::fromStandardNormal(model, c.z + h).x -
                                 exactform::fromStandardNormal(model, c.z - h).x) /
                                (2 * h);
        const exactform::Mapped mapped = exactform::fromStandardNormal(model, c.z);
        EXPECT_NEAR(mapped.slope, quotient, 1e-7 * mapped.slope);
        const double curvature = (exactform::fromStandardNormal(model, c.z + h).slope -
                                  exactform::fromStandardNormal(model, c.z - h).slope) /
                                 (2 * h);
        EXPECT_NEAR(mapped.curvature, curvature, 1e-6 * std::fabs(curvature) + 1e-9 * mapped.slope);
    }
}

// The cdf and density come from each family's own formulas, the equivalent
// normal from them: at x = F^-1(Phi(z)) the cdf is Phi(z), the density
// phi(z) / (dx/dz), and sig* is dx/dz, in both tails.
TEST(EquivalentNormal, MatchesTheTransformAtThePoint) {
    for (const TailCase& c : kTails) {
        SCOPED_TRACE(traceOf(c));
        const Model model{c.family, c.u, c.k, 0};
        const exactform::Mapped mapped = exactform::fromStandardNormal(model, c.z);
        const exactform::EquivalentNormal normal = exactform::equivalentNormalAt(model, c.x);
        EXPECT_NEAR(normal.cdf, exactform::normalLowerTail(c.z), 1e-12 * exactform::normalLowerTail(c.z));
        const double pdf = exactform::normalDensity(c.z) / mapped.slope;
        EXPECT_NEAR(normal.pdf, pdf, 1e-11 * pdf);
        EXPECT_NEAR(normal.sigStar, mapped.slope, 1e-11 * mapped.slope);
        EXPECT_NEAR(normal.muStar, c.x - mapped.slope * c.z, 1e-11 * (c.x + std::fabs(mapped.slope * c.z)));
    }
    const exactform::EquivalentNormal normal = exactform::equivalentNormalAt({Family::normal, 10, 2, 10}, 13);
    EXPECT_EQ(normal.sigStar, 2.0);
    EXPECT_EQ(normal.muStar, 10.0);
}

// F and 1 - F each keep their digits where they are small: at z = 8 the
// survival function is Phi(-8), at z = -8 the cdf is.
TEST(Transforms, TailPointGivesBothSidesAndZ) {
    for (const TailCase& c : kTails) {
        SCOPED_TRACE(traceOf(c));
        const exactform::TailPoint tail = exactform::tailPointAt({c.family, c.u, c.k, 0}, c.x);
        EXPECT_NEAR(tail.below, exactform::normalLowerTail(c.z), 1e-11 * exactform::normalLowerTail(c.z));
        EXPECT_NEAR(tail.above, exactform::normalUpperTail(c.z), 1e-11 * exactform::normalUpperTail(c.z));
        EXPECT_NEAR(tail.z, c.z, 1e-12 * std::fabs(c.z));
    }
    for (const Family family : {Family::lognormal, Family::gamma, Family::frechet, Family::weibull}) {
        SCOPED_TRACE(static_cast<int>(family));
        const exactform::TailPoint tail = exactform::tailPointAt({family, 1, 2, 0}, -0.5);
        EXPECT_EQ(tail.below, 0.0);
        EXPECT_EQ(tail.above, 1.0);
        EXPECT_EQ(tail.density, 0.0);
        EXPECT_EQ(tail.z, -INFINITY);
    }
}

TEST(Transforms, NormalAndItsUpperTail) {
    const Model model{Family::normal, 10, 2, 0};
    EXPECT_EQ(exactform::fromStandardNormal(model, -1.5).x, 7.0);
    EXPECT_EQ(exactform::fromStandardNormal(model, -1.5).slope, 2.0);
    EXPECT_EQ(exactform::toStandardNormal(model, 13.0), 1.5);
    // Phi(-8) and Phi(-37), far below what 1 - Phi(z) can show; z / sqrt(2) rounded to
    // double moves erfc by up to 2 z^2 units of 1e-16 relative.
    EXPECT_NEAR(exactform::normalUpperTail(8), 6.2209605742717841e-16, 1e-13 * 6.2209605742717841e-16);
    EXPECT_NEAR(exactform::normalUpperTail(37), 5.7255712225245768e-300, 1e-12 * 5.7255712225245768e-300);
}

}  // namespace
