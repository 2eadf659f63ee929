// The DESIGN root search on sets that misled it: a start far below the root,
// where every solve fails because the index is below what a double's normal
// cdf can tell from 0, and a FRECHET load whose solve from the means jumps
// between two design points as Xn(1) grows.
#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <string>

#include "exactform/tests/exactcases.h"

namespace {

using namespace exactcases;
using exactform::Status;

const std::string kFixtures = FIXTURE_DIR;

// The mean-value FOSM design value of a set of one resistance and loads.
double fosmStart(const Case& item, const std::vector<float>& set) {
    double mean = 0;
    double variance = 0;
    for (std::size_t i = 1; i < item.variables.size(); ++i) {
        const double m = item.variables[i].bias * set[i];
        mean += m;
        variance += std::pow(item.variables[i].cov * m, 2);
    }
    return exactform::fosmDesignValue(exactFit(item.variables[0]), mean, std::sqrt(variance), item.target);
}

// Design values whose exact index is 4.3: from the given Xn(1), from the
// FOSM value, and from 2.8e-6, where the iteration's own search ran away
// and below about 0.012 every solve fails (BETA below -37).
TEST(DesignRoots, AStartFarBelowTheRootStillFindsIt) {
    const std::vector<Case> cases = readCaseFile(kFixtures + "/crowdbeam.txt");
    const double expected[] = {0.874204, 2.673643};
    for (std::size_t s = 0; s < 2; ++s) {
        const std::vector<float>& set = cases[0].sets[s];
        for (const double x0 : {static_cast<double>(set[0]), fosmStart(cases[0], set), 2.8270092e-06}) {
            SCOPED_TRACE("set " + std::to_string(s + 1) + " from " + std::to_string(x0));
            const exactform::DesignResult design =
                exactform::solveDesign(exactVariables(cases[0], set), exactFit(cases[0].variables[0]), 4.3, x0);
            ASSERT_EQ(design.status, Status::ok);
            EXPECT_NEAR(design.nominal, expected[s], 1e-4 * expected[s]);
            ASSERT_EQ(design.form.status, Status::ok);
            EXPECT_NEAR(design.form.beta, 4.3, 1e-6);
        }
    }
}

// The index of R - S <= 0 for a NORMAL R and a FRECHET S, found without the
// solver: on the surface r = s, so |u|^2 = ((s - mR) / sR)^2 + Phi^-1(F(s))^2
// is a function of s alone; its smallest value over a fine grid of s,
// refined by golden sections, is the nearest design point's.
double nearestIndex(const exactform::Model& r, const exactform::Model& s) {
    const boost::math::normal standard;
    const auto distance = [&](double x) {
        const double e = std::pow(s.u / x, s.k);
        const double upper = -std::expm1(-e);  // 1 - F(x)
        if (std::exp(-e) == 0 || upper == 0) return double(INFINITY);
        const double us = upper < 0.5 ? -boost::math::quantile(standard, upper)
                                      : boost::math::quantile(standard, std::exp(-e));
        return std::hypot((x - r.u) / r.k, us);
    };
    double best = 0;
    double bestValue = INFINITY;
    for (double x = 1e-3 * r.u; x < 2 * r.u; x *= 1.001) {
        if (distance(x) < bestValue) {
            best = x;
            bestValue = distance(x);
        }
    }
    double low = best / 1.001;
    double high = best * 1.001;
    for (int i = 0; i < 200; ++i) {
        const double a = high - 0.618 * (high - low);
        const double b = low + 0.618 * (high - low);
        (distance(a) < distance(b) ? high : low) = distance(a) < distance(b) ? b : a;
    }
    return distance((low + high) / 2);
}

// From the means the solve finds a design point of BETA about 6.2 below Xn(1)
// of about 70 and one of about 13.2 above it: a search that follows the solve
// from the means takes that jump for its root. The root is where the nearest
// design point reaches 6.5.
TEST(DesignRoots, FollowsTheNearestDesignPointAcrossAJump) {
    const std::vector<Case> cases = readCaseFile(kFixtures + "/frechetjump.txt");
    const Case& item = cases.at(0);
    const std::vector<float>& set = item.sets.at(0);
    const exactform::ResistanceFit fit = exactFit(item.variables[0]);
    std::vector<exactform::Variable> variables = exactVariables(item, set);
    for (const double x0 : {static_cast<double>(set[0]), fosmStart(item, set)}) {
        SCOPED_TRACE(x0);
        const exactform::DesignResult design = exactform::solveDesign(variables, fit, 6.5, x0);
        ASSERT_EQ(design.status, Status::ok);
        EXPECT_GT(design.nominal, 90);
        EXPECT_NEAR(nearestIndex(design.resistance, variables[1].model), 6.5, 1e-6);
        // The solve from the means at the root finds the far design point.
        variables[0].model = design.resistance;
        EXPECT_GT(exactform::solveForm(variables).beta, 13);
    }
}

// Steel, dead, live and a FRECHET wind (the first set of
// twodesignpoints.txt): below Xn(1) of about 1.74 the solve from the means
// stops at a farther design point. The roots are where the nearest one
// reaches the target; bench/multistart gives 4.8999999 and 4.8000000 there.
TEST(DesignRoots, TheRootIsWhereTheNearestDesignPointMeetsTheTarget) {
    const Case item = readCaseFile(kFixtures + "/twodesignpoints.txt").at(0);
    const struct {
        double target;
        double root;
    } cases[] = {{4.9, 1.7215754306}, {4.8, 1.6630644655}};
    for (const auto& c : cases) {
        for (const double x0 : {1.0, 1.72, 3.0}) {
            SCOPED_TRACE(std::to_string(c.target) + " from " + std::to_string(x0));
            std::vector<exactform::Variable> variables = exactVariables(item, item.sets[0]);
            const exactform::DesignResult design =
                exactform::solveDesign(variables, exactFit(item.variables[0]), c.target, x0);
            ASSERT_EQ(design.status, Status::ok);
            EXPECT_NEAR(design.nominal, c.root, 1e-9 * c.root);
            variables[0].model = design.resistance;
            EXPECT_GT(exactform::solveForm(variables).beta, c.target + 0.3);
        }
    }
}

}  // namespace
