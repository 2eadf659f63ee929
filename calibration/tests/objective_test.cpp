// The calibration's losses far from the target: finite, and growing as BETA
// falls further below it, so the optimiser always has a way back.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/objective.h"

namespace {

using calibration::lossOf;
using calibration::ObjectiveKind;

TEST(Loss, FiniteAndGrowingFarBelowTheTarget) {
    for (const ObjectiveKind kind : {ObjectiveKind::symmetric, ObjectiveKind::asymmetric}) {
        double previous = 0;
        for (const double d : {-0.5, -5.0, -50.0, -197.0, -1000.0, -1e6}) {
            SCOPED_TRACE(d);
            const double loss = lossOf(kind, d);
            EXPECT_TRUE(std::isfinite(loss));
            EXPECT_GT(loss, previous);
            previous = loss;
        }
    }
}

// Near the target the asymmetric loss is c d + exp(-c d) - 1 itself.
TEST(Loss, AsymmetricNearTheTarget) {
    for (const double d : {-3.0, -0.1, 0.0, 0.2, 5.0})
        EXPECT_DOUBLE_EQ(lossOf(ObjectiveKind::asymmetric, d), 4.35 * d + std::exp(-4.35 * d) - 1) << d;
}

}  // namespace
