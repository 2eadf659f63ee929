// The exact FORM solve and the DESIGN root search: limit states whose index
// has a closed form, and every way a solve can end without one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "exactform/designsolve.h"
#include "exactform/formsolve.h"
#include "exactform/transforms.h"

namespace {

using exactform::Family;
using exactform::Model;
using exactform::Status;
using exactform::Variable;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

Variable normal(double mean, double sd, double sign) { return {{Family::normal, mean, sd, mean}, sign}; }

Variable lognormal(double mean, double cov, double sign) {
    const double spread = std::log1p(cov * cov);
    return {{Family::lognormal, std::log(mean) - spread / 2, std::sqrt(spread), mean}, sign};
}

TEST(FormSolve, TwoNormalsGiveTheMeanValueIndex) {
    const exactform::FormResult form = exactform::solveForm({normal(11, 1.1, 1), normal(5, 1, -1)});
    ASSERT_EQ(form.status, Status::ok);
    EXPECT_NEAR(form.beta, 6 / std::sqrt(2.21), 1e-12);
    ASSERT_EQ(form.x.size(), 2u);
    EXPECT_NEAR(form.x[0], form.x[1], 1e-9);
}

// The design point the result keeps: u*, x* = F^-1(Phi(u*)), the Jacobian's
// diagonal and the gradient of G there, and the direction cosines from it.
TEST(FormSolve, KeepsTheDesignPointAndItsJacobian) {
    const exactform::FormResult form = exactform::solveForm({normal(11, 1.1, 1), normal(5, 1, -1)});
    ASSERT_EQ(form.status, Status::ok);
    const double norm = std::sqrt(2.21);
    const double beta = 6 / norm;
    const double alpha[] = {-1.1 / norm, 1 / norm};
    const double slope[] = {1.1, 1};
    const double mean[] = {11, 5};
    const std::vector<double> cosines = exactform::directionCosines(form);
    ASSERT_EQ(cosines.size(), 2u);
    ASSERT_EQ(form.gradient.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(cosines[i], alpha[i], 1e-9);
        EXPECT_NEAR(form.u[i], beta * alpha[i], 1e-9);
        EXPECT_NEAR(form.slope[i], slope[i], 1e-15);
        EXPECT_NEAR(form.gradient[i], (i == 0 ? 1 : -1) * slope[i], 1e-15);
        EXPECT_NEAR(form.x[i], mean[i] + slope[i] * form.u[i], 1e-9);
    }
}

// A start at the design point is already the solution; a start that is no
// point of the problem's space is ignored in favour of the means.
TEST(FormSolve, StartsWhereItIsTold) {
    const std::vector<Variable> variables = {lognormal(11, 0.1, 1), {{Family::gumbel, 4.5, 2.5, 4.73}, -1}};
    const exactform::FormResult cold = exactform::solveForm(variables);
    ASSERT_EQ(cold.status, Status::ok);
    ASSERT_GT(cold.iterations, 2);
    const exactform::FormResult warm = exactform::solveForm(variables, cold.u);
    ASSERT_EQ(warm.status, Status::ok);
    EXPECT_LE(warm.iterations, 1);
    EXPECT_NEAR(warm.beta, cold.beta, 1e-10 * cold.beta);
    const std::vector<std::vector<double>> ignored = {{1.0}, {0.0, kNaN}, {kInfinity, 0.0}};
    for (const std::vector<double>& start : ignored) {
        const exactform::FormResult form = exactform::solveForm(variables, start);
        EXPECT_EQ(form.iterations, cold.iterations);
        EXPECT_EQ(form.beta, cold.beta);
    }
}

// R - S <= 0 is ln R - ln S <= 0, a plane in standard normal space.
TEST(FormSolve, TwoLognormalsGiveTheirClosedForm) {
    const Variable r = lognormal(11, 0.1, 1);
    const Variable s = lognormal(5, 0.3, -1);
    const double expected = (r.model.u - s.model.u) / std::hypot(r.model.k, s.model.k);
    const exactform::FormResult form = exactform::solveForm({r, s});
    ASSERT_EQ(form.status, Status::ok);
    EXPECT_NEAR(form.beta, expected, 1e-10 * expected);
}

TEST(FormSolve, AMeanInTheFailureDomainGivesANegativeIndex) {
    const exactform::FormResult form = exactform::solveForm({normal(4, 1, 1), normal(5, 1, -1)});
    ASSERT_EQ(form.status, Status::ok);
    EXPECT_NEAR(form.beta, -1 / std::sqrt(2.0), 1e-12);
}

// A GUMBEL load far out in its tail bends the surface so that HL-RF steps
// alone took hundreds of iterations; the Newton steps settle it in a few.
// The index was computed once with scipy (SLSQP and trust-constr agreeing).
TEST(FormSolve, ACurvedSurfaceSettlesInAFewIterations) {
    const exactform::FormResult form = exactform::solveForm({
        {{Family::normal, 5.6605486009810031, 0.68492637700735648, 5.6605486009810031}, 1},
        {{Family::gumbel, 0.27669897675514221, 4.9167418479919434, 0.32320001721382141}, -1},
        {{Family::gamma, 78.820274353027344, 110.80332946777344, 1.4057719707489014}, -1},
    });
    ASSERT_EQ(form.status, Status::ok);
    EXPECT_NEAR(form.beta, 4.786904086360, 1e-9);
    EXPECT_LE(form.iterations, 20);
}

// G at u, and the unit normal of the surface there.
double marginAt(const std::vector<Variable>& variables, const std::vector<double>& u, std::vector<double>& normal) {
    double g = 0;
    double norm = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        const exactform::Mapped m = exactform::fromStandardNormal(variables[i].model, u[i]);
        g += variables[i].sign * m.x;
        normal[i] = variables[i].sign * m.slope;
        norm += normal[i] * normal[i];
    }
    for (double& n : normal) n /= std::sqrt(norm);
    return g;
}

// Whether no point of the surface near u* is nearer the origin: points a
// step of 1e-3 along each direction of the tangent plane, brought back to
// the surface along its normal, all lie at least BETA from the origin.
bool isLocalMinimum(const std::vector<Variable>& variables, const exactform::FormResult& form) {
    const std::size_t n = form.u.size();
    std::vector<double> normal(n);
    marginAt(variables, form.u, normal);
    const std::vector<double> axis = normal;
    for (std::size_t k = 0; k < n; ++k) {
        for (const double step : {-1e-3, 1e-3}) {
            std::vector<double> v = form.u;
            for (std::size_t i = 0; i < n; ++i) v[i] += step * ((i == k ? 1 : 0) - axis[k] * axis[i]);
            for (int newton = 0; newton < 50; ++newton) {
                double slope = 0;
                const double g = marginAt(variables, v, normal);
                for (std::size_t i = 0; i < n; ++i)
                    slope += variables[i].sign * exactform::fromStandardNormal(variables[i].model, v[i]).slope * axis[i];
                for (std::size_t i = 0; i < n; ++i) v[i] -= g / slope * axis[i];
            }
            double distance = 0;
            for (const double z : v) distance += z * z;
            if (std::sqrt(distance) < form.beta - 1e-12) return false;
        }
    }
    return true;
}

// A WEIBULL resistance against a FRECHET, a NORMAL and a LOGNORMAL load: the
// surface bends towards the origin along the FRECHET variable so hard that
// the Hessian of the Lagrangian has a negative entry, though the point is a
// minimum on the surface. HL-RF steps alone crept for the 200 iterations
// without settling; Newton steps on the tangent plane settle it in a few.
TEST(FormSolve, ASurfaceBentTowardsTheOriginSettles) {
    const std::vector<Variable> variables = {
        {{Family::weibull, 3.9713921333147439, 13.73223221878227, 3.82400016784668}, 1},
        {{Family::frechet, 0.52710193592411791, 4.8017879170008904, 0.61862501502037048}, -1},
        {{Family::normal, 1.3288639791831969, 0.19800073812592306, 1.3288639791831969}, -1},
        {{Family::lognormal, -0.71512053718940005, 0.22704242709990985, 0.50190400366401633}, -1},
    };
    const exactform::FormResult form = exactform::solveForm(variables);
    ASSERT_EQ(form.status, Status::ok);
    EXPECT_LE(form.iterations, 20);
    EXPECT_NEAR(form.beta, 2.76080733663, 1e-10);
    EXPECT_TRUE(isLocalMinimum(variables, form));
}

TEST(FormSolve, StatusesWithoutAnIndex) {
    struct Case {
        const char* what;
        std::vector<Variable> variables;
        Status status;
    };
    const Model gumbel{Family::gumbel, 1, 5, 1.1};
    const std::vector<Case> cases = {
        {"no variables", {}, Status::noVariables},
        {"zero standard deviation", {normal(1, 0, 1)}, Status::badInput},
        {"not-a-number spread", {{{Family::lognormal, 0, kNaN, 1}, 1}}, Status::badInput},
        {"negative gamma rate", {{{Family::gamma, -1, 4, 1}, 1}, {gumbel, -1}}, Status::badInput},
        {"zero weibull scale", {{{Family::weibull, 0, 4, 1}, 1}, {gumbel, -1}}, Status::badInput},
        {"negative frechet shape", {{{Family::frechet, 1, -2, 1}, 1}, {gumbel, -1}}, Status::badInput},
        {"infinite gumbel location", {normal(3, 1, 1), {{Family::gumbel, kInfinity, 5, 1}, -1}}, Status::badInput},
        {"not-a-number sign", {normal(3, 1, kNaN), {gumbel, -1}}, Status::badInput},
        // Two positive variables both with +1: G > 0 everywhere, so no design point.
        {"no limit state surface", {lognormal(2, 0.2, 1), lognormal(1, 0.3, 1)}, Status::noFailure},
        {"a resistance alone", {{{Family::weibull, 2, 8, 1.9}, 1}}, Status::noFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exactform::solveForm(c.variables).status, c.status);
    }
}

exactform::ResistanceFit normalResistance(double bias, double cov) {
    exactform::ResistanceFit fit;
    fit.family = Family::normal;
    fit.meanPerNominal = bias;
    fit.cov = cov;
    return fit;
}

// (1.1 x - 5) / sqrt((0.11 x)^2 + 1) = 3: 1.1011 x^2 - 11 x + 16 = 0.
TEST(DesignSolve, NormalResistanceMeetsItsTarget) {
    const double root = (11 + std::sqrt(121 - 4 * 1.1011 * 16)) / (2 * 1.1011);
    for (const double x0 : {1.0, 8.0, 100.0, 1e6}) {
        SCOPED_TRACE(x0);
        const exactform::DesignResult design =
            exactform::solveDesign({normal(0, 0, 1), normal(5, 1, -1)}, normalResistance(1.1, 0.1), 3, x0);
        ASSERT_EQ(design.status, Status::ok);
        EXPECT_NEAR(design.nominal, root, 1e-11 * root);
    }
}

TEST(DesignSolve, RefitsTheResistanceForEveryTrial) {
    std::vector<Variable> variables = {normal(0, 0, 1), normal(5, 1, -1)};
    variables[0].model = exactform::fitResistance(normalResistance(1.1, 0.1), 10);
    EXPECT_DOUBLE_EQ(variables[0].model.mean, 11);
    const exactform::FormResult form = exactform::solveForm(variables);
    ASSERT_EQ(form.status, Status::ok);
    EXPECT_NEAR(form.beta, 6 / std::sqrt(2.21), 1e-12);
}

TEST(DesignSolve, StatusesWithoutARoot) {
    struct Case {
        const char* what;
        std::vector<Variable> variables;
        exactform::ResistanceFit fit;
        double target;
        double x0;
        Status status;
    };
    const std::vector<Variable> beam = {normal(0, 0, 1), normal(5, 1, -1)};
    exactform::ResistanceFit lognormalResistance = normalResistance(1.1, 0.1);
    lognormalResistance.family = Family::lognormal;
    const std::vector<Case> cases = {
        // With a C.O.V. of 0.5 the index stays below 1 / 0.5 = 2 however strong the resistance.
        {"target out of reach", beam, normalResistance(1, 0.5), 3, 1, Status::noRoot},
        {"not-a-number target", beam, normalResistance(1.1, 0.1), kNaN, 1, Status::badInput},
        {"start at zero", beam, normalResistance(1.1, 0.1), 3, 0, Status::badInput},
        {"zero C.O.V.", beam, normalResistance(1.1, 0), 3, 1, Status::badInput},
        {"no variables", {}, normalResistance(1.1, 0.1), 3, 1, Status::noVariables},
        // Both variables positive and both with +1: no solve finds a design point.
        {"no limit state surface", {lognormal(1, 0.1, 1), lognormal(1, 0.3, 1)}, lognormalResistance, 3, 20,
         Status::noFailure},
        {"no limit state surface, negative target", {lognormal(1, 0.1, 1), lognormal(1, 0.3, 1)},
         lognormalResistance, -3, 20, Status::noFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exactform::solveDesign(c.variables, c.fit, c.target, c.x0).status, c.status);
    }
}

}  // namespace
