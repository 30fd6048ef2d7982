// The timer's label: minutes cut towards zero, seconds of the minute rounded half away from
// zero, and "0:0" once the time is up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "activities/timer.h"

namespace ls {
namespace {

TEST(TimerLabel, MinutesCutSecondsRounded) {
    struct Case {
        float remaining;
        const char* label;
    };
    const Case cases[] = {
        {60.0f, "1:0"},   {59.6f, "0:60"},    {59.4f, "0:59"}, {65.0f, "1:5"}, {119.7f, "1:60"},
        {120.0f, "2:0"},  {0.4f, "0:0"},      {0.5f, "0:1"},   {1.49f, "0:1"}, {2.5f, "0:3"},
        {600.2f, "10:0"}, {3599.9f, "59:60"}, {61.5f, "1:2"},  {0.01f, "0:0"},
    };
    for (const Case& c : cases) EXPECT_EQ(timerLabel(c.remaining), c.label) << c.remaining;
}

TEST(TimerLabel, TimeUpReadsZero) {
    EXPECT_EQ(timerLabel(0.0f), "0:0");
    EXPECT_EQ(timerLabel(-0.3f), "0:0");
    EXPECT_EQ(timerLabel(-75.0f), "0:0");
    EXPECT_EQ(timerLabel(std::numeric_limits<float>::quiet_NaN()), "0:0");
    EXPECT_EQ(timerLabel(-std::numeric_limits<float>::infinity()), "0:0");
}

}  // namespace
}  // namespace ls
