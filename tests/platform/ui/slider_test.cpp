#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/slider.h"

namespace ls {
namespace {

// Steps a 0..1 slider by `step` from `start` and returns the step on which it first reads exactly
// `target`, or 0 when it never does within `limit` steps.
int stepsToReach(float start, float step, float target, int limit) {
    Slider s;
    s.setValue(start);
    for (int i = 1; i <= limit; ++i) {
        s.setValue(s.value() + step);
        if (s.value() == target) return i;
    }
    return 0;
}

TEST(Slider, FixedStepsEndWhereSinglePrecisionAndTheClampSay) {
    struct Case {
        float start, step, target;
        int expectedStep;
    };
    // 100 additions of 0.01f give 0.99999934: the 101st overshoots to 1.0099994 and is clamped
    // to exactly 1. 0.25 is exact in binary. Ten subtractions of 0.1f from 1 give -7.45e-08,
    // clamped to exactly 0 on the 10th.
    const Case cases[] = {
        {0.0f, 0.01f, 1.0f, 101},
        {0.0f, 0.25f, 1.0f, 4},
        {1.0f, -0.1f, 0.0f, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepsToReach(c.start, c.step, c.target, 200), c.expectedStep)
            << "from " << c.start << " by " << c.step;
    }

    // The clamp decides, not the arithmetic: the raw sums never land on the end.
    float sum = 0.0f;
    for (int i = 0; i < 100; ++i) sum += 0.01f;
    EXPECT_NE(sum, 1.0f);
    EXPECT_GT(sum + 0.01f, 1.0f);
    float down = 1.0f;
    for (int i = 0; i < 10; ++i) down -= 0.1f;
    EXPECT_LT(down, 0.0f);
}

TEST(Slider, EveryWriteIsClamped) {
    Slider s;
    s.setValue(5.0f);
    EXPECT_EQ(s.value(), 1.0f);
    s.setValue(-2.0f);
    EXPECT_EQ(s.value(), 0.0f);
    s.setValue(NAN);
    EXPECT_EQ(s.value(), 0.0f);

    s.setMaxValue(10.0f);
    s.setValue(7.5f);
    EXPECT_EQ(s.value(), 7.5f);
    s.setMaxValue(5.0f);  // narrowing the range clamps the value into it
    EXPECT_EQ(s.value(), 5.0f);
    s.setMinValue(6.0f);  // upside down: pinned to the minimum
    EXPECT_EQ(s.value(), 6.0f);
}

}  // namespace
}  // namespace ls
