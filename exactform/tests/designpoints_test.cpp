// The nearest design point: limit states with two design points, where a
// solve from the means or from a warm start stops at the farther one, against
// an independent multistart search (bench/multistart) computed once.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "exactform/designpoints.h"
#include "exactform/tests/exactcases.h"
#include "exactform/transforms.h"

namespace {

using namespace exactcases;
using exactform::FormResult;
using exactform::Status;

const std::string kFixtures = FIXTURE_DIR;

double marginAt(const std::vector<exactform::Variable>& variables, const FormResult& form) {
    double g = 0;
    for (std::size_t i = 0; i < variables.size(); ++i)
        g += variables[i].sign * exactform::fromStandardNormal(variables[i].model, form.u[i]).x;
    return g;
}

// Steel, dead, live and a FRECHET wind: at Xn(1) = 1.720 the solve from the
// means stops at a design point of BETA 5.563, where the nearest one is at
// 4.897 (the wind far out in its tail); at 1.742 the far point is gone.
TEST(DesignPoints, TheNearestOfTwoComesFirst) {
    const Case item = readCaseFile(kFixtures + "/twodesignpoints.txt").at(0);
    const struct {
        double nearest;  // bench/multistart
        std::size_t points;
    } expected[] = {{4.8974590927, 2}, {4.9322652339, 1}};
    for (std::size_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const std::vector<exactform::Variable> variables = exactVariables(item, item.sets[s]);
        const std::vector<FormResult> points = exactform::designPoints(variables);
        ASSERT_EQ(points.size(), expected[s].points);
        EXPECT_NEAR(points[0].beta, expected[s].nearest, 1e-8);
        for (const FormResult& point : points) {
            ASSERT_EQ(point.status, Status::ok);
            EXPECT_NEAR(marginAt(variables, point), 0, 1e-9);
        }
        EXPECT_NEAR(exactform::nearestDesignPoint(variables).beta, expected[s].nearest, 1e-8);
    }
    const std::vector<exactform::Variable> variables = exactVariables(item, item.sets[0]);
    const FormResult fromMeans = exactform::solveForm(variables);
    ASSERT_EQ(fromMeans.status, Status::ok);
    EXPECT_NEAR(fromMeans.beta, 5.563486, 1e-6);
    EXPECT_NEAR(exactform::designPoints(variables)[1].beta, fromMeans.beta, 1e-8);
    // A warm start at the far point only saves iterations: it does not choose the branch.
    EXPECT_NEAR(exactform::nearestDesignPoint(variables, fromMeans.u).beta, 4.8974590927, 1e-8);
}

// 50 generated sets with a FRECHET load (frechetsets-keep.txt lists them
// among those of bench/casegen --sets 3000 --sets-per-case 10 --seed 11
// --mode analysis --most-loads 3, commas written as blanks); on 29 of them
// the solve from the means stops at a farther design point.
TEST(DesignPoints, MatchTheMultistartSearchOnFrechetSets) {
    const std::vector<Case> cases = readCaseFile(kFixtures + "/frechetsets.txt");
    std::ifstream table(kFixtures + "/frechetsets-nearest.txt");
    std::size_t caseNumber = 0;
    std::size_t set = 0;
    double nearest = 0;
    int rows = 0;
    while (table >> caseNumber >> set >> nearest) {
        SCOPED_TRACE("case " + std::to_string(caseNumber) + " set " + std::to_string(set));
        const Case& item = cases.at(caseNumber - 1);
        const FormResult form = exactform::nearestDesignPoint(exactVariables(item, item.sets.at(set - 1)));
        ASSERT_EQ(form.status, Status::ok);
        EXPECT_NEAR(std::fabs(form.beta), nearest, 1e-7 * nearest);
        ++rows;
    }
    EXPECT_EQ(rows, 50);
}

// Without a variable whose transform turns inside the ball (all NORMAL and a
// LOGNOR resistance of small C.O.V.) the one design point is the solve's.
TEST(DesignPoints, OnePointWhereNoTransformTurns) {
    const double spread = std::log1p(0.01);
    const std::vector<exactform::Variable> variables = {
        {{exactform::Family::lognormal, std::log(12.0) - spread / 2, std::sqrt(spread), 12}, 1},
        {{exactform::Family::normal, 5, 1, 5}, -1},
        {{exactform::Family::normal, 2, 0.5, 2}, -1},
    };
    const std::vector<FormResult> points = exactform::designPoints(variables);
    ASSERT_EQ(points.size(), 1u);
    const FormResult form = exactform::solveForm(variables);
    EXPECT_EQ(points[0].beta, form.beta);
    EXPECT_EQ(points[0].u, form.u);
}

// Where no solve reaches the surface, the one result says why.
TEST(DesignPoints, AFailedSolveGivesItsStatus) {
    const std::vector<exactform::Variable> positive = {{{exactform::Family::gamma, 1, 4, 4}, 1},
                                                       {{exactform::Family::weibull, 1, 3, 1}, 1}};
    const std::vector<FormResult> points = exactform::designPoints(positive);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].status, Status::noFailure);
    EXPECT_EQ(exactform::designPoints({}).at(0).status, Status::noVariables);
}

}  // namespace
