// TriggerRelay: lists raised for visitors of one tag, matched on the collider's object or on its
// body (a runner whose collider sits on an untagged child still counts).

#include "platform/physics/trigger_relay.h"

#include "tests/platform/physics/physics_fixture.h"

namespace ls::test {
namespace {

TEST_F(PhysicsTest, ARelayRaisesItsListsForItsTagOnly) {
    GameObject& line = zone("Line", {0, 0, 0});
    auto& relay = line.addComponent<TriggerRelay>();
    relay.tag = "Player";
    Lines raised;
    relay.Entered.addListener([&] { raised.push_back("entered"); });
    relay.Exited.addListener([&] { raised.push_back("left"); });

    GameObject& stranger = walker("Stranger", {0, 0, -5});
    // A Player body whose collider is on an untagged child.
    GameObject& runner = object("Runner", {3, 0, -5});
    runner.setTag("Player");
    runner.addComponent<RigidBody>().isKinematic = true;
    auto& feet = runner.createChild("Feet").addComponent<CapsuleCollider>();
    feet.radius = 0.3f;
    feet.height = 1.8f;
    stepPhysics(2);

    stranger.transform().setPosition({0, 0, 0});
    stepPhysics(2);
    EXPECT_EQ(raised, Lines{});
    runner.transform().setPosition({0.5f, 0, 0});
    stepPhysics(2);
    EXPECT_EQ(raised, Lines{"entered"});
    runner.transform().setPosition({0.5f, 0, 8});
    stepPhysics(2);
    EXPECT_EQ(raised, (Lines{"entered", "left"}));
}

}  // namespace
}  // namespace ls::test
