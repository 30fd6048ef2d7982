// 2D overlaps in canvas space: a stay per pair per step, an exit when a pair ends.
#include "physics_fixture.h"

#include <algorithm>

namespace ls::test {
namespace {

class Overlaps2D : public PhysicsTest {
protected:
    GameObject& box2d(const std::string& name, glm::vec2 at, glm::vec2 size, bool trigger) {
        GameObject& o = object(name, {at.x, at.y, 0});
        auto& box = o.addComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        o.addComponent<ContactLog>();
        return o;
    }
    static long count(const Lines& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }
};

TEST_F(Overlaps2D, EachPairStaysOncePerStepOnBothSides) {
    GameObject& item = box2d("Cotton", {600, 300}, {80, 80}, true);
    GameObject& wound1 = box2d("Wound1", {620, 300}, {40, 40}, false);
    GameObject& wound2 = box2d("Wound2", {580, 310}, {40, 40}, false);
    box2d("Far", {100, 100}, {40, 40}, false);
    stepPhysics(10);
    Lines itemLines = take(item);
    EXPECT_EQ(itemLines.size(), 20u);  // two wounds, ten steps: counted separately
    EXPECT_EQ(count(itemLines, "stay2d:Wound1"), 10);
    EXPECT_EQ(count(itemLines, "stay2d:Wound2"), 10);
    EXPECT_EQ(take(wound1), Lines(10, "stay2d:Cotton"));
    // The wounds overlap each other, but neither is a trigger: they stay silent to each other.
    EXPECT_EQ(count(take(wound2), "stay2d:Wound1"), 0);
}

TEST_F(Overlaps2D, DraggedAwayTheStaysStopWithOneExit) {
    GameObject& item = box2d("Cotton", {600, 300}, {80, 80}, true);
    GameObject& wound = box2d("Wound", {600, 300}, {40, 40}, false);
    stepPhysics(2);
    EXPECT_EQ(take(item), Lines(2, "stay2d:Wound"));
    item.transform().setPosition({900, 300, 0});
    stepPhysics(3);
    EXPECT_EQ(take(item), Lines{"exit2d:Wound"});
    EXPECT_EQ(take(wound), (Lines{"stay2d:Cotton", "stay2d:Cotton", "exit2d:Cotton"}));
    // Back on it: stays from the next step on.
    item.transform().setPosition({610, 290, 0});
    stepPhysics(1);
    EXPECT_EQ(take(item), Lines{"stay2d:Wound"});
}

TEST_F(Overlaps2D, CirclesAndOffsetsFollowTheObject) {
    GameObject& item = object("Item", {0, 0, 0});
    auto& circle = item.addComponent<CircleCollider2D>();
    circle.radius = 10;
    circle.offset = {100, 0};
    circle.isTrigger = true;
    item.addComponent<ContactLog>();
    box2d("Target", {100, 15}, {10, 10}, false);
    stepPhysics(1);
    EXPECT_EQ(take(item), Lines{"stay2d:Target"});
    circle.offset = {-100, 0};
    stepPhysics(1);
    EXPECT_EQ(take(item), Lines{"exit2d:Target"});
}

TEST_F(Overlaps2D, DeactivatedWhileOverlappingExits) {
    GameObject& item = box2d("Cotton", {0, 0}, {50, 50}, true);
    GameObject& wound = box2d("Wound", {0, 0}, {50, 50}, false);
    stepPhysics(1);
    take(item);
    take(wound);
    wound.setActive(false);
    world.step();  // delivered by the end of the frame
    EXPECT_EQ(take(item), Lines{"exit2d:Wound"});
    stepPhysics(2);
    EXPECT_EQ(take(item), Lines{});
    EXPECT_EQ(take(wound), Lines{});
}

// Nothing steps while the game is stopped.
TEST_F(Overlaps2D, NoStaysWhileTheTimeScaleIsZero) {
    GameObject& item = box2d("Cotton", {0, 0}, {50, 50}, true);
    box2d("Wound", {0, 0}, {50, 50}, false);
    world.setTimeScale(0);
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_EQ(take(item), Lines{});
}

}  // namespace
}  // namespace ls::test
