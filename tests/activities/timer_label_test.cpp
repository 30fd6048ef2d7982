// The timer's label: the time rounded to whole seconds (half away from zero), read as minutes and
// two-digit seconds, and "0:00" once the time is up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "activities/timer.h"

namespace ls {
namespace {

TEST(TimerLabel, RoundedSecondsAsMinutesAndTwoDigits) {
    struct Case {
        float remaining;
        const char* label;
    };
    const Case cases[] = {
        {60.0f, "1:00"},   {59.6f, "1:00"},    {59.4f, "0:59"}, {65.0f, "1:05"}, {119.7f, "2:00"},
        {120.0f, "2:00"},  {0.4f, "0:00"},     {0.5f, "0:01"},  {1.49f, "0:01"}, {2.5f, "0:03"},
        {600.2f, "10:00"}, {3599.9f, "60:00"}, {61.5f, "1:02"}, {0.01f, "0:00"}, {127.0f, "2:07"},
    };
    for (const Case& c : cases) EXPECT_EQ(timerLabel(c.remaining), c.label) << c.remaining;
}

TEST(TimerLabel, TimeUpReadsZero) {
    EXPECT_EQ(timerLabel(0.0f), "0:00");
    EXPECT_EQ(timerLabel(-0.3f), "0:00");
    EXPECT_EQ(timerLabel(-75.0f), "0:00");
    EXPECT_EQ(timerLabel(std::numeric_limits<float>::quiet_NaN()), "0:00");
    EXPECT_EQ(timerLabel(-std::numeric_limits<float>::infinity()), "0:00");
}

}  // namespace
}  // namespace ls
