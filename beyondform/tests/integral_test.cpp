// The integrated failure probability against closed forms and against an
// adaptive one-dimensional rule, on both sides of the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beyondform/integral.h"
#include "exactform/formsolve.h"
#include "exactform/transforms.h"

namespace {

using beyondform::IntegralMethod;
using beyondform::IntegralResult;
using exactform::Family;
using exactform::Variable;

IntegralResult integrateAtDesignPoint(const std::vector<Variable>& variables) {
    const exactform::FormResult form = exactform::solveForm(variables);
    EXPECT_EQ(form.status, exactform::Status::ok);
    return beyondform::integrateFailure(variables, {form.u}, 7);
}

double relative(double value, double reference) { return std::fabs(value - reference) / std::fabs(reference); }

// G linear in independent normals: P(G < 0) is Phi(-BETA) exactly, whichever
// variable takes the closed form and however many the rule integrates.
TEST(Integral, AllNormalSetsGivePhiOfMinusBeta) {
    const std::vector<std::vector<Variable>> sets = {
        {{{Family::normal, 10, 1.5, 10}, 1}, {{Family::normal, 4, 1, 4}, -1}},
        {{{Family::normal, 10, 1, 10}, 1}, {{Family::normal, 3, 0.8, 3}, -1}, {{Family::normal, 2, 1.2, 2}, -1}},
        {{{Family::normal, 9, 1, 9}, 1}, {{Family::normal, 2, 0.5, 2}, -1}, {{Family::normal, 1, 0.3, 1}, -1},
         {{Family::normal, 1, 0.7, 1}, -1}},
        // The origin in the failure domain: BETA < 0, Pf above one half.
        {{{Family::normal, 3, 1, 3}, 1}, {{Family::normal, 4, 1, 4}, -1}},
    };
    for (const std::vector<Variable>& variables : sets) {
        SCOPED_TRACE(variables.size());
        const exactform::FormResult form = exactform::solveForm(variables);
        const IntegralResult integral = integrateAtDesignPoint(variables);
        EXPECT_EQ(integral.method, IntegralMethod::quadrature);
        EXPECT_LE(relative(integral.pf, exactform::normalUpperTail(form.beta)), 1e-12);
        EXPECT_LE(relative(integral.complement, exactform::normalLowerTail(form.beta)), 1e-12);
        EXPECT_NEAR(beyondform::integralIndex(integral), form.beta, 1e-10);
    }
}

// ln R - ln S normal: Pf = Phi(-(lambda_R - lambda_S) / sqrt(zeta_R^2 + zeta_S^2)).
TEST(Integral, LognormalAgainstLognormalGivesTheClosedForm) {
    struct Case {
        double lambdaR, zetaR, lambdaS, zetaS;
    };
    const Case cases[] = {{1.0, 0.1, 0.3, 0.25}, {2.0, 0.3, 0.2, 0.4}, {0.5, 0.05, 0.0, 0.1}};
    for (const Case& c : cases) {
        const std::vector<Variable> variables = {{{Family::lognormal, c.lambdaR, c.zetaR, 1}, 1},
                                                 {{Family::lognormal, c.lambdaS, c.zetaS, 1}, -1}};
        const double exact =
            exactform::normalUpperTail((c.lambdaR - c.lambdaS) / std::hypot(c.zetaR, c.zetaS));
        EXPECT_LE(relative(integrateAtDesignPoint(variables).pf, exact), 1e-9) << c.lambdaR << " " << c.zetaR;
    }
}

// Values of the one-dimensional integral of phi(u) F_R(x_S(u)) computed once
// by an adaptive 61-point Gauss-Kronrod rule (tolerance 1e-14) over
// [min(-12, u* - 12), max(12, u* + 12)].
TEST(Integral, TwoVariableSetsMatchAnAdaptiveRule) {
    struct Case {
        std::vector<Variable> variables;
        double adaptive;
    };
    const Case cases[] = {
        {{{{Family::lognormal, 0.7813, 0.12, 2.2}, 1}, {{Family::gumbel, 0.5, 8.0, 0.57}, -1}},
         7.5935830813512311e-06},
        {{{{Family::gamma, 20.0, 25.0, 1.25}, 1}, {{Family::frechet, 0.3, 6.0, 0.33}, -1}},
         0.00048061495728971893},
        {{{{Family::weibull, 1.3, 9.0, 1.23}, 1}, {{Family::gamma, 40.0, 20.0, 0.5}, -1}},
         0.0008945856297567224},
        {{{{Family::normal, 1.0, 0.15, 1.0}, 1}, {{Family::lognormal, -0.1, 0.3, 0.95}, -1}},
         0.39380757745830158},
        // BETA < 0: the complement is the side integrated.
        {{{{Family::lognormal, 0.0, 0.1, 1.0}, 1}, {{Family::weibull, 1.2, 3.0, 1.07}, -1}},
         0.55486760860977125},
    };
    for (const Case& c : cases) {
        const IntegralResult integral = integrateAtDesignPoint(c.variables);
        EXPECT_LE(relative(integral.pf, c.adaptive), 1e-9) << c.adaptive;
        EXPECT_LE(integral.error, 1e-9);
    }
}

TEST(Integral, OneVariableIsItsOwnCdf) {
    const std::vector<Variable> variables = {{{Family::normal, 2, 1, 2}, 1}};
    const IntegralResult integral = beyondform::integrateFailure(variables, {{-2.0}}, 1);
    EXPECT_EQ(integral.pf, exactform::normalUpperTail(2));
    EXPECT_EQ(integral.error, 0);
}

// Far out in the tail the index is formed from Pf itself, not from 1 - Pf.
TEST(Integral, TheIndexKeepsItsDigitsFarOut) {
    IntegralResult far;
    far.pf = exactform::normalUpperTail(9.5);
    far.complement = 1;
    EXPECT_NEAR(beyondform::integralIndex(far), 9.5, 1e-12);
    IntegralResult near;
    near.pf = 1;
    near.complement = exactform::normalUpperTail(8.25);
    EXPECT_NEAR(beyondform::integralIndex(near), -8.25, 1e-12);
}

TEST(Integral, NoDesignPointNoIntegral) {
    const std::vector<Variable> variables = {{{Family::normal, 2, 1, 2}, 1}, {{Family::normal, 1, 1, 1}, -1}};
    EXPECT_EQ(beyondform::integrateFailure(variables, {}, 1).method, IntegralMethod::noDesignPoint);
}

// Beyond four variables: importance sampling, the same bits for the same
// seed, and within a few of its coefficients of variation of the exact value.
TEST(Integral, ManyVariablesAreSampledReproducibly) {
    std::vector<Variable> variables = {{{Family::normal, 12, 1, 12}, 1}};
    for (int i = 0; i < 5; ++i) variables.push_back({{Family::normal, 1, 0.4 + 0.1 * i, 1}, -1});
    const exactform::FormResult form = exactform::solveForm(variables);
    const IntegralResult first = beyondform::integrateFailure(variables, {form.u}, 42);
    const IntegralResult again = beyondform::integrateFailure(variables, {form.u}, 42);
    EXPECT_EQ(first.method, IntegralMethod::sampling);
    EXPECT_EQ(first.pf, again.pf);
    EXPECT_GT(first.error, 0);
    EXPECT_LE(relative(first.pf, exactform::normalUpperTail(form.beta)), 4 * first.error);
    EXPECT_LE(first.error, 0.05);
}

}  // namespace
