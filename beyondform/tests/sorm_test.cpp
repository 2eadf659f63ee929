// SORM at the design point: curvatures of surfaces whose shape is known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beyondform/sorm.h"
#include "exactform/formsolve.h"
#include "exactform/transforms.h"

namespace {

using beyondform::SormResult;
using beyondform::SormStatus;
using exactform::Family;
using exactform::Variable;

// A plane: every curvature exactly 0, so both probabilities are FORM's.
TEST(Sorm, AllNormalSetsAreFlat) {
    const std::vector<Variable> variables = {{{Family::normal, 10, 1, 10}, 1},
                                             {{Family::normal, 3, 0.8, 3}, -1},
                                             {{Family::normal, 2, 1.2, 2}, -1}};
    const exactform::FormResult form = exactform::solveForm(variables);
    const SormResult sorm = beyondform::sormAt(variables, form.u, form.beta);
    ASSERT_EQ(sorm.status, SormStatus::ok);
    ASSERT_EQ(sorm.curvatures.size(), 2u);
    for (const double k : sorm.curvatures) EXPECT_EQ(k, 0);
    EXPECT_EQ(sorm.pfBreitung, exactform::normalUpperTail(form.beta));
    EXPECT_EQ(sorm.pfTvedt, exactform::normalUpperTail(form.beta));
}

TEST(Sorm, OneVariableIsForm) {
    const std::vector<Variable> variables = {{{Family::lognormal, 1, 0.2, 2.7}, 1}};
    const SormResult sorm = beyondform::sormAt(variables, {-5.0}, 5.0);
    EXPECT_EQ(sorm.status, SormStatus::ok);
    EXPECT_TRUE(sorm.curvatures.empty());
    EXPECT_EQ(sorm.pfTvedt, exactform::normalUpperTail(5.0));
}

// A lognormal resistance against a normal load: exp grows ever faster, so
// the surface bends away from the origin, the one curvature is positive and
// SORM lies below FORM. With the load's mean above the resistance's the
// origin fails (BETA < 0): the complement is expanded and Pf is above 1/2.
TEST(Sorm, ACurvedSurfaceOnEitherSide) {
    const std::vector<Variable> safe = {{{Family::lognormal, 1.0, 0.25, 2.8}, 1}, {{Family::normal, 1, 0.3, 1}, -1}};
    const exactform::FormResult form = exactform::solveForm(safe);
    const SormResult sorm = beyondform::sormAt(safe, form.u, form.beta);
    ASSERT_EQ(sorm.status, SormStatus::ok);
    ASSERT_EQ(sorm.curvatures.size(), 1u);
    EXPECT_GT(sorm.curvatures[0], 0);
    EXPECT_LT(sorm.pfBreitung, exactform::normalUpperTail(form.beta));

    std::vector<Variable> unsafe = safe;
    unsafe[1].model.u = 4;
    const exactform::FormResult over = exactform::solveForm(unsafe);
    ASSERT_LT(over.beta, 0);
    const SormResult complement = beyondform::sormAt(unsafe, over.u, over.beta);
    ASSERT_EQ(complement.status, SormStatus::ok);
    EXPECT_GT(complement.pfTvedt, 0.5);
    EXPECT_LT(complement.pfTvedt, 1);
}

}  // namespace
