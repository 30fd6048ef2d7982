// The window's command-line shapes: named window sizes and scripted taps.

#include <gtest/gtest.h>

#include "desktop/play.h"

namespace ls {
namespace {

TEST(PlayOptions, WindowPresetsArePhoneAndTabletShapes) {
    int w = 0, h = 0;
    // Must be an ASSERT: with w and h still 0, the ratio below would be meaningless.
    ASSERT_TRUE(parseWindowSize("phone", w, h));
    // Width over height is above 1, so the presets are landscape: 19.5 / 9 is about 2.167.
    EXPECT_NEAR(static_cast<double>(w) / h, 19.5 / 9.0, 1e-3);
    ASSERT_TRUE(parseWindowSize("tablet", w, h));
    EXPECT_NEAR(static_cast<double>(w) / h, 4.0 / 3.0, 1e-3);
    EXPECT_TRUE(parseWindowSize("800x600", w, h));
    EXPECT_EQ(w, 800);
    EXPECT_FALSE(parseWindowSize("watch", w, h));
}

TEST(PlayOptions, ScriptedTapsAreAWindowPointAndAFrame) {
    ScriptedTap tap;
    ASSERT_TRUE(parseTap("1214,110@10", tap));
    EXPECT_EQ(tap.x, 1214);
    EXPECT_EQ(tap.y, 110);
    EXPECT_EQ(tap.frame, 10);
    // Frame 0 is refused, so frames count from 1, and text left over after the frame number spoils
    // the whole tap.
    for (const char* bad : {"", "1214,110", "1214@10", "1,2@0", "-1,2@3", "1,2@3x", "1@2,3"})
        EXPECT_FALSE(parseTap(bad, tap)) << bad;
}

}  // namespace
}  // namespace ls
