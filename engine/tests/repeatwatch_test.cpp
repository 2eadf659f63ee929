// The watch of repeated states: the period of a sequence that has entered a
// cycle, found when the cycle first closes and again at every later state.
#include "engine/repeatwatch.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

TEST(RepeatWatch, PeriodOfACycleAfterALeadIn) {
    // 9, 8, then the cycle 1, 2, 3 for ever.
    const float sequence[] = {9, 8, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1};
    const int expected[] = {0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3};
    RepeatWatch watch;
    for (int restart = 0; restart < 2; ++restart) {
        watch.restart();
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(watch.periodOf({sequence[i], 0.5f}), expected[i]) << "state " << i << ", run " << restart;
    }
}

// States are compared bit for bit: 0 and -0 differ, a not-a-number equals
// itself.
TEST(RepeatWatch, BitwiseStates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RepeatWatch watch;
    EXPECT_EQ(watch.periodOf({0.0f, nan}), 0);
    EXPECT_EQ(watch.periodOf({-0.0f, nan}), 0);
    EXPECT_EQ(watch.periodOf({0.0f, nan}), 2);
}

}  // namespace
