// Walking a capsule through the world: it stops a skin short of solid colliders, slides along
// them, ignores triggers and its own colliders, never tunnels, and walks out of what it is in.
#include "physics_fixture.h"

namespace ls::test {
namespace {

constexpr float kSkin = PhysicsWorld::kSkinDistance;
constexpr float kRadius = 0.3f;  // the default capsule's

struct Box {
    glm::vec3 position;
    glm::vec3 size;
    bool trigger = false;
};

struct Case {
    const char* name;
    std::vector<Box> boxes;
    glm::vec3 from;
    glm::vec3 move;
    glm::vec3 expected;
    bool hit;
    float tolerance = 2e-3f;
};

// A wall across x whose near face is at z = 2.9, and one across z with its near face at x = 2.9.
const Box kWallAhead{{0, 1.1f, 3}, {10, 2.2f, 0.2f}};
const Box kWallRight{{3, 1.1f, 0}, {0.2f, 2.2f, 10}};
constexpr float kStopAhead = 2.9f - kRadius - kSkin;

class MoveAndSlide : public PhysicsTest {
protected:
    GameObject& mover = walker("Mover", {0, 0, 0});

    void SetUp() override {
        // Every case stands on a floor: it must never hold the walker.
        addBox({{0, -0.5f, 0}, {100, 1, 100}});
    }
    GameObject& addBox(const Box& b) {
        GameObject& o = object("Box", b.position);
        auto& box = o.addComponent<BoxCollider>();
        box.size = b.size;
        box.isTrigger = b.trigger;
        return o;
    }
    MoveResult move(glm::vec3 from, glm::vec3 by) {
        return physics.moveAndSlide(mover, SweepCapsule::of(mover), from, by);
    }
};

void expectNear(glm::vec3 found, glm::vec3 expected, float tolerance, const char* name) {
    EXPECT_NEAR(found.x, expected.x, tolerance) << name;
    EXPECT_NEAR(found.y, expected.y, tolerance) << name;
    EXPECT_NEAR(found.z, expected.z, tolerance) << name;
}

TEST_F(MoveAndSlide, StopsSlidesAndPassesAsTheWorldSays) {
    const std::vector<Case> cases = {
        {"open ground", {}, {0, 0, 0}, {1, 0, 2}, {1, 0, 2}, false},
        {"head-on stops a skin short",
         {kWallAhead},
         {0, 0, 0},
         {0, 0, 5},
         {0, 0, kStopAhead},
         true},
        // At 45 degrees: the full sideways part is kept, less the skin's back-off.
        {"at an angle slides along",
         {kWallAhead},
         {0, 0, 0},
         {3, 0, 3},
         {3, 0, kStopAhead},
         true,
         0.02f},
        {"into a corner stops",
         {kWallAhead, kWallRight},
         {0, 0, 0},
         {4, 0, 4},
         {kStopAhead, 0, kStopAhead},
         true,
         0.02f},
        {"a thin wall at a long step",
         {{{0, 1, 5}, {10, 2, 0.02f}}},
         {0, 0, 0},
         {0, 0, 50},
         {0, 0, 4.99f - kRadius - kSkin},
         true},
        {"height is kept, the y of a move ignored",
         {kWallAhead},
         {0, 0.4f, 0},
         {0, 3, 5},
         {0, 0.4f, kStopAhead},
         true},
        {"a trigger is walked through",
         {{{0, 1, 3}, {10, 2, 0.2f}, true}},
         {0, 0, 0},
         {0, 0, 5},
         {0, 0, 5},
         false},
        {"away from a wall it touches",
         {kWallAhead},
         {0, 0, kStopAhead},
         {0, 0, -2},
         {0, 0, kStopAhead - 2},
         false},
        // Overlapping a wall a little it is held, and pushed a skin further out.
        {"2 cm into a wall", {kWallAhead}, {0, 0, 2.62f}, {0, 0, 1}, {0, 0, 2.61f}, true},
        // Caught deep inside a box it walks out, whichever way.
        {"out of a box it stands in",
         {{{0, 1, 0}, {2, 2, 2}}},
         {0, 0, 0},
         {0, 0, 3},
         {0, 0, 3},
         false},
        {"back into that box from outside",
         {{{0, 1, 0}, {2, 2, 2}}},
         {0, 0, 3},
         {0, 0, -3},
         {0, 0, 1 + kRadius + kSkin},
         true},
    };
    std::vector<GameObject*> made;
    for (const Case& c : cases) {
        for (GameObject* o : made) world.destroy(*o);
        made.clear();
        for (const Box& b : c.boxes) made.push_back(&addBox(b));
        stepPhysics();
        const MoveResult r = move(c.from, c.move);
        expectNear(r.position, c.expected, c.tolerance, c.name);
        EXPECT_EQ(r.hit, c.hit) << c.name;
    }
}

TEST_F(MoveAndSlide, TheHitFaceIsReportedFacingTheMover) {
    addBox(kWallAhead);
    stepPhysics();
    const MoveResult r = move({0, 0, 0}, {1, 0, 5});
    ASSERT_TRUE(r.hit);
    expectNear(r.normal, {0, 0, -1}, 1e-3f, "normal");
}

// Its own capsule and body, and colliders on its children, never hold it; another walker's do.
TEST_F(MoveAndSlide, ItsOwnCollidersDoNotHoldItOthersDo) {
    GameObject& held = mover.createChild("Held");
    held.addComponent<BoxCollider>().size = {1, 1, 4};  // reaches well ahead of it
    walker("Other", {0, 0, 2});
    stepPhysics();
    const MoveResult r = move({0, 0, 0}, {0, 0, 3});
    expectNear(r.position, {0, 0, 2 - 2 * kRadius - kSkin}, 2e-3f, "other walker");
}

// A collider switched off (a door's shut leaf as it opens) stops holding it at once.
TEST_F(MoveAndSlide, ADisabledColliderNoLongerHolds) {
    GameObject& leaf = addBox(kWallAhead);
    stepPhysics();
    EXPECT_TRUE(move({0, 0, 0}, {0, 0, 5}).hit);
    leaf.setActive(false);
    EXPECT_FALSE(move({0, 0, 0}, {0, 0, 5}).hit);
}

}  // namespace
}  // namespace ls::test
