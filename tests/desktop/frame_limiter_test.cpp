#include <gtest/gtest.h>

#include "desktop/frame_limiter.h"

namespace ls {
namespace {

TEST(FramePacer, WaitsOutTheRestOfEachFrame) {
    FramePacer p(50.0);  // 20 ms frames
    EXPECT_DOUBLE_EQ(p.delayBefore(0.000), 0.0);
    EXPECT_NEAR(p.delayBefore(0.005), 0.015, 1e-12);  // due at 0.020
    EXPECT_NEAR(p.delayBefore(0.030), 0.010, 1e-12);  // due at 0.040: the schedule holds
}

TEST(FramePacer, AStallStartsANewScheduleInsteadOfABurst) {
    FramePacer p(50.0);
    p.delayBefore(0.0);
    EXPECT_DOUBLE_EQ(p.delayBefore(1.0), 0.0);  // a second late: go now...
    EXPECT_NEAR(p.delayBefore(1.001), 0.019, 1e-12) << "...and then pace from there";
}

}  // namespace
}  // namespace ls
