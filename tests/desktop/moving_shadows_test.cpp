// Which parts of the shadow map get the still casters' depth back each frame: the tiles the
// moving casters cover now and those they covered last time, those where a caster came to rest,
// or the whole map after the still map was drawn again.

#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/moving_shadows.h"

namespace ls {
namespace {

constexpr int kMap = 1024;
constexpr int kTile = MovingShadows::kTileTexels;

// How many texels the rectangles cover (they never overlap).
int area(const std::vector<glm::ivec4>& rects) {
    int sum = 0;
    for (const glm::ivec4& r : rects) sum += r.z * r.w;
    return sum;
}

bool covers(const std::vector<glm::ivec4>& rects, glm::ivec2 texel) {
    return std::any_of(rects.begin(), rects.end(), [&](const glm::ivec4& r) {
        return texel.x >= r.x && texel.x < r.x + r.z && texel.y >= r.y && texel.y < r.y + r.w;
    });
}

TEST(MovingShadows, RestoresWhereMovingCastersWereAndAreNow) {
    MovingShadows shadows(kMap);
    EXPECT_EQ(shadows.takeRestore(), (std::vector<glm::ivec4>{{0, 0, kMap, kMap}}))
        << "nothing is known of the map at first";

    shadows.add({100, 100}, 10);  // within tiles 2..3 across and down
    std::vector<glm::ivec4> rects = shadows.takeRestore();
    EXPECT_EQ(rects, (std::vector<glm::ivec4>{{2 * kTile, 2 * kTile, 2 * kTile, 2 * kTile}}))
        << "one rectangle for the block of tiles";

    shadows.add({912, 496}, 5);  // it moved far
    rects = shadows.takeRestore();
    EXPECT_TRUE(covers(rects, {100, 100})) << "where it was";
    EXPECT_TRUE(covers(rects, {912, 496})) << "where it is";
    EXPECT_FALSE(covers(rects, {500, 300}));
    EXPECT_EQ(area(rects), 4 * kTile * kTile + kTile * kTile);

    rects = shadows.takeRestore();  // it stopped moving (or went)
    EXPECT_EQ(rects, (std::vector<glm::ivec4>{{28 * kTile, 15 * kTile, kTile, kTile}}));
    EXPECT_TRUE(shadows.takeRestore().empty());

    shadows.add({-100, 500}, 20);   // off the map
    shadows.add({1020, 1020}, 40);  // its corner, clipped to the map
    rects = shadows.takeRestore();
    EXPECT_EQ(area(rects), 4 * kTile * kTile);
    for (const glm::ivec4& r : rects) EXPECT_LE(r.x + r.z, kMap);

    shadows.stillMapChanged({500, 500}, 10);  // a caster came to rest there
    rects = shadows.takeRestore();
    EXPECT_TRUE(covers(rects, {500, 500}));
    EXPECT_EQ(area(rects), 4 * kTile * kTile + kTile * kTile) << "and the corner drawn last";
    EXPECT_TRUE(shadows.takeRestore().empty());

    shadows.add({100, 100}, 10);
    shadows.stillMapChanged();
    EXPECT_EQ(shadows.takeRestore(), (std::vector<glm::ivec4>{{0, 0, kMap, kMap}}));
}

TEST(MovingShadows, ARaggedAreaComesAsRectanglesCoveringEachTileOnce) {
    MovingShadows shadows(kMap);
    shadows.takeRestore();
    // An L: a column of tiles and a row leaving its foot.
    for (int y = 0; y < 5; ++y) shadows.add({kTile * 3 + 16, kTile * (10 + y) + 16}, 4);
    for (int x = 4; x < 9; ++x) shadows.add({kTile * x + 16, kTile * 14 + 16}, 4);
    const std::vector<glm::ivec4> rects = shadows.takeRestore();
    EXPECT_EQ(area(rects), 10 * kTile * kTile) << "no tile twice";
    EXPECT_LE(rects.size(), 2u);
    for (int y = 0; y < 5; ++y) EXPECT_TRUE(covers(rects, {kTile * 3 + 1, kTile * (10 + y) + 1}));
    for (int x = 4; x < 9; ++x) EXPECT_TRUE(covers(rects, {kTile * x + 1, kTile * 14 + 1}));
}

}  // namespace
}  // namespace ls
