// DESIGN on the integrated index: the root search against sets whose answer
// is known another way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beyondform/integral.h"
#include "beyondform/integraldesign.h"
#include "exactform/designsolve.h"

namespace {

using exactform::Family;
using exactform::Variable;

exactform::ResistanceFit lognormalFit() {
    exactform::ResistanceFit fit;
    fit.family = Family::lognormal;
    fit.meanPerNominal = 1.1;
    fit.cov = 0.12;
    return fit;
}

// ln R against ln S: the failure surface is a plane in standard normal
// space, so FORM is exact and both searches find the same Xn(1).
TEST(IntegralDesign, ALognormalPairHasFormsRoot) {
    const exactform::ResistanceFit fit = lognormalFit();
    const std::vector<Variable> variables = {{exactform::fitResistance(fit, 1), 1},
                                             {{Family::lognormal, 0.0, 0.25, 1.03}, -1}};
    const exactform::DesignResult form = exactform::solveDesign(variables, fit, 3.8, 1.5);
    ASSERT_EQ(form.status, exactform::Status::ok);
    const beyondform::IntegralDesign design =
        beyondform::designOnIntegral(variables, fit, 3.8, form.nominal, form.form.u);
    ASSERT_EQ(design.status, exactform::Status::ok);
    EXPECT_NEAR(design.nominal, form.nominal, 1e-8 * form.nominal);
}

// A Gumbel load bends the surface: the root differs from FORM's, and at it
// the integrated index is the target.
TEST(IntegralDesign, AtTheRootTheIntegratedIndexIsTheTarget) {
    const exactform::ResistanceFit fit = lognormalFit();
    std::vector<Variable> variables = {{exactform::fitResistance(fit, 1), 1},
                                       {{Family::gumbel, 0.5, 3.0, 0.7}, -1},
                                       {{Family::normal, 0.4, 0.04, 0.4}, -1}};
    const exactform::DesignResult form = exactform::solveDesign(variables, fit, 4.2, 2);
    ASSERT_EQ(form.status, exactform::Status::ok);
    const beyondform::IntegralDesign design =
        beyondform::designOnIntegral(variables, fit, 4.2, form.nominal, form.form.u);
    ASSERT_EQ(design.status, exactform::Status::ok);
    EXPECT_GT(std::fabs(design.nominal / form.nominal - 1), 1e-3);
    variables[0].model = exactform::fitResistance(fit, design.nominal);
    const exactform::FormResult at = exactform::solveForm(variables);
    const beyondform::IntegralResult integral = beyondform::integrateFailure(variables, {at.u}, 1);
    EXPECT_NEAR(beyondform::integralIndex(integral), 4.2, 1e-8);
}

// A normal resistance of C.O.V. 0.1 alone against a small load: no Xn(1)
// gives an index above about 10, so the bracket grown from a start below
// the target never holds a root.
TEST(IntegralDesign, ATargetBeyondReachHasNoRoot) {
    exactform::ResistanceFit fit;
    fit.family = Family::normal;
    fit.meanPerNominal = 1;
    fit.cov = 0.1;
    const std::vector<Variable> variables = {{exactform::fitResistance(fit, 2), 1},
                                             {{Family::normal, 0.1, 0.01, 0.1}, -1}};
    const exactform::FormResult start = exactform::solveForm(variables);
    ASSERT_EQ(start.status, exactform::Status::ok);
    const beyondform::IntegralDesign design = beyondform::designOnIntegral(variables, fit, 10.5, 2, start.u);
    EXPECT_EQ(design.status, exactform::Status::noRoot);
    EXPECT_TRUE(std::isnan(design.nominal));
}

}  // namespace
