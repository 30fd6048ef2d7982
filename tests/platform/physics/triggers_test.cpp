// Trigger enter and leave: pairing, the pair rule, leaves on removal, teleports, compounds.
#include "physics_fixture.h"

#include "platform/core/log.h"

namespace ls::test {
namespace {

TEST_F(PhysicsTest, WalkingThroughAZoneEntersAndLeavesOnceOnBothSides) {
    GameObject& zoneObj = zone("Zone", {0, 0, 0});
    GameObject& player = walker("Player", {0, 0, -5});
    stepPhysics(3);
    EXPECT_EQ(take(zoneObj), Lines{});

    // 0.1 units a frame from z = -5 to z = 5: in past z = -1.3, out past z = 1.3.
    std::vector<std::string> zoneLines, playerLines;
    for (int i = 0; i < 100; ++i) {
        player.transform().translate({0, 0, 0.1f});
        world.step();
        for (auto& l : take(zoneObj)) zoneLines.push_back(l);
        for (auto& l : take(player)) playerLines.push_back(l);
        if (i == 45) {
            EXPECT_EQ(zoneLines, Lines{"enter:Player"});  // inside, entered once
        }
    }
    EXPECT_EQ(zoneLines, (Lines{"enter:Player", "exit:Player"}));
    EXPECT_EQ(playerLines, (Lines{"enter:Zone", "exit:Zone"}));
}

TEST_F(PhysicsTest, TeleportedIntoAZoneEntersAtTheNextStep) {
    GameObject& zoneObj = zone("Zone", {0, 0, 0});
    GameObject& player = walker("Player", {10, 0, 0});
    stepPhysics(2);

    player.transform().setPosition({0, 0, 0});
    EXPECT_EQ(take(zoneObj), Lines{});
    stepPhysics(1);
    EXPECT_EQ(take(zoneObj), Lines{"enter:Player"});
    EXPECT_EQ(take(player), Lines{"enter:Zone"});

    // Straight across to the far side: a leave at the next step.
    player.transform().setPosition({0, 0, 10});
    stepPhysics(1);
    EXPECT_EQ(take(zoneObj), Lines{"exit:Player"});
    stepPhysics(5);
    EXPECT_EQ(take(zoneObj), Lines{});
}

// Which pairs report: at least one trigger, and at least one side with a rigid body.
TEST_F(PhysicsTest, APairReportsOnlyWithATriggerAndABody) {
    struct Case {
        const char* name;
        bool otherTrigger;
        int otherBody;  // 0 none, 1 kinematic, 2 dynamic
        bool reports;
    };
    const Case cases[] = {
        {"static solid", false, 0, false},   {"static trigger", true, 0, false},
        {"kinematic solid", false, 1, true}, {"kinematic trigger", true, 1, true},
        {"dynamic solid", false, 2, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        GameObject& z = zone(std::string("Zone ") + c.name, {x, 0, 0});
        GameObject& other = object(c.name, {x, 0, 0});
        auto& box = other.addComponent<BoxCollider>();
        box.size = glm::vec3(0.5f);
        box.isTrigger = c.otherTrigger;
        if (c.otherBody != 0) {
            auto& rb = other.addComponent<RigidBody>();
            rb.isKinematic = c.otherBody == 1;
            rb.useGravity = false;
        }
        stepPhysics(1);
        EXPECT_EQ(take(z), c.reports ? Lines{std::string("enter:") + c.name} : Lines{}) << c.name;
        x += 10;
    }
}

// A collider that stops being there while inside ends its pair: both sides that remain hear a
// leave, once, with the right object.
TEST_F(PhysicsTest, ACollliderGoneWhileInsideLeaves) {
    enum class Way {
        DeactivatePlayer,
        DisableCollider,
        DestroyPlayer,
        DestroyCollider,
        DestroyZone
    };
    for (Way way : {Way::DeactivatePlayer, Way::DisableCollider, Way::DestroyPlayer,
                    Way::DestroyCollider, Way::DestroyZone}) {
        SCOPED_TRACE(static_cast<int>(way));
        World w;
        PhysicsWorld& p = w.addSystem<PhysicsWorld>();
        GameObject& zoneObj = w.createObject("Zone");
        zoneObj.addComponent<BoxCollider>().isTrigger = true;
        auto& zoneLog = zoneObj.addComponent<ContactLog>();
        GameObject& player = w.createObject("Player");
        auto& capsule = player.addComponent<CapsuleCollider>();
        player.addComponent<RigidBody>().isKinematic = true;
        auto& playerLog = player.addComponent<ContactLog>();
        while (p.stepCount() < 2) w.step();
        ASSERT_EQ(zoneLog.take(), Lines{"enter:Player"});
        ASSERT_EQ(playerLog.take(), Lines{"enter:Zone"});

        switch (way) {
            case Way::DeactivatePlayer:
                player.setActive(false);
                break;
            case Way::DisableCollider:
                capsule.setEnabled(false);
                break;
            case Way::DestroyPlayer:
                w.destroy(player);
                break;
            case Way::DestroyCollider:
                w.destroy(capsule);
                break;
            case Way::DestroyZone:
                w.destroy(zoneObj);
                break;
        }
        // Delivered by the end of this frame, before the destroyed objects are freed.
        std::vector<std::string> zoneSaw, playerSaw;
        w.step();
        if (way != Way::DestroyZone) zoneSaw = zoneLog.take();
        if (way == Way::DisableCollider || way == Way::DestroyCollider || way == Way::DestroyZone)
            playerSaw = playerLog.take();
        for (int i = 0; i < 5; ++i) w.step();

        if (way == Way::DestroyZone) {
            EXPECT_EQ(playerSaw, Lines{"exit:Zone"});
        } else {
            EXPECT_EQ(zoneSaw, Lines{"exit:Player"});
            // The player's own components hear it while its object stays active.
            if (way == Way::DisableCollider || way == Way::DestroyCollider) {
                EXPECT_EQ(playerSaw, Lines{"exit:Zone"});
            }
        }
        if (way != Way::DestroyZone) {
            EXPECT_EQ(zoneLog.take(), Lines{});
        }
        if (way == Way::DeactivatePlayer) {
            player.setActive(true);  // back inside: a new overlap
            while (zoneLog.lines.empty() && p.stepCount() < 20) w.step();
            EXPECT_EQ(zoneLog.take(), Lines{"enter:Player"});
        }
    }
}

// A waypoint that hands over and switches itself off in its own enter hook: the walker hears
// the enter and then the leave, and the zone works again once switched back on.
TEST_F(PhysicsTest, AZoneThatSwitchesItselfOffOnEnter) {
    struct OffOnEnter : Component {
        void onTriggerEnter(const Contact&) override { gameObject().setActive(false); }
    };
    GameObject& waypoint = zone("Waypoint", {0, 0, 0});
    waypoint.addComponent<OffOnEnter>();
    GameObject& car = walker("Car", {0, 0, 0});
    stepPhysics(1);
    world.step();
    EXPECT_FALSE(waypoint.activeSelf());
    EXPECT_EQ(take(waypoint), Lines{"enter:Car"});
    EXPECT_EQ(take(car), (Lines{"enter:Waypoint", "exit:Waypoint"}));
    world.destroy(*waypoint.getComponent<OffOnEnter>());
    waypoint.setActive(true);
    stepPhysics(1);
    EXPECT_EQ(take(car), Lines{"enter:Waypoint"});
}

TEST_F(PhysicsTest, ZonesGoneWithASceneReportNothingToKeptObjects) {
    GameObject& player = walker("Player", {0, 0, 0});
    world.keepAcrossLoads(player);
    zone("Zone", {0, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(take(player), Lines{"enter:Zone"});
    world.setActiveSceneNow(world.newScene("Next"));
    stepPhysics(3);
    EXPECT_EQ(take(player), Lines{});
    // And the next scene's zones work.
    zone("Zone2", {0, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(take(player), Lines{"enter:Zone2"});
}

// Walking from one zone straight into the next: the first is left before the second is entered.
TEST_F(PhysicsTest, LeavesComeBeforeEntersInAStep) {
    zone("A", {0, 0, 0});
    zone("B", {10, 0, 0});
    GameObject& player = walker("Player", {0, 0, 0});
    stepPhysics(1);
    take(player);
    player.transform().setPosition({10, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(take(player), (Lines{"exit:A", "enter:B"}));
}

// A trigger on a child of a body moves with it and tells both its own object and the body's.
TEST_F(PhysicsTest, TriggerOnAChildOfABodyMovesWithItAndTellsBoth) {
    GameObject& zoneObj = zone("Zone", {0, 0, 0});
    GameObject& car = walker("Car", {10, 0, 0});
    GameObject& sensor = car.createChild("Sensor");
    sensor.transform().setLocalPosition({0, 0, 2});
    auto& box = sensor.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = glm::vec3(0.5f);
    sensor.addComponent<ContactLog>();
    stepPhysics(1);
    EXPECT_EQ(take(zoneObj), Lines{});

    // The car's own capsule stays out; its sensor, 2 ahead, reaches in.
    car.transform().setPosition({0, 0, -2.6f});
    stepPhysics(1);
    EXPECT_EQ(take(zoneObj), Lines{"enter:Sensor@Car"});
    EXPECT_EQ(take(sensor), Lines{"enter:Zone"});
    EXPECT_EQ(take(car), Lines{"enter:Zone"});
}

// An error in one hook is logged and the other components still hear about the contact.
TEST_F(PhysicsTest, AThrowingHookIsLoggedAndTheRestRun) {
    struct Thrower : Component {
        void onTriggerEnter(const Contact&) override { throw std::runtime_error("boom"); }
    };
    GameObject& zoneObj = object("Zone", {0, 0, 0});
    zoneObj.addComponent<BoxCollider>().isTrigger = true;
    zoneObj.addComponent<Thrower>();
    auto& log = zoneObj.addComponent<ContactLog>();
    walker("Player", {0, 0, 0});
    logRecord::clear();
    stepPhysics(1);
    EXPECT_EQ(log.take(), Lines{"enter:Player"});
    EXPECT_TRUE(logRecord::contains("error in OnTriggerEnter of /Zone (Thrower): boom"));
}

// Changing a zone's size or making it solid takes effect at the next step.
TEST_F(PhysicsTest, FieldChangesApplyAtTheNextStep) {
    GameObject& zoneObj = zone("Zone", {0, 0, 0}, glm::vec3(1));
    GameObject& player = walker("Player", {0, 0, 3});
    stepPhysics(1);
    EXPECT_EQ(take(zoneObj), Lines{});
    zoneObj.getComponent<BoxCollider>()->size = glm::vec3(8);
    stepPhysics(1);
    EXPECT_EQ(take(zoneObj), Lines{"enter:Player"});
    EXPECT_EQ(take(player), Lines{"enter:Zone"});
    zoneObj.getComponent<BoxCollider>()->isTrigger = false;  // solid and static: no report
    stepPhysics(1);
    EXPECT_EQ(take(zoneObj), Lines{"exit:Player"});
    EXPECT_EQ(take(player), Lines{"exit:Zone"});
}

}  // namespace
}  // namespace ls::test
