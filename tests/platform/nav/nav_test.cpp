// Navigation agents walking to a destination, and the AI controller that aims them at a target.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/world.h"
#include "platform/nav/ai_character_control.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace ls::test {
namespace {

TEST(NavAgent, ReachesItsDestinationAndStopsWithinStoppingDistance) {
    struct Case {
        float stoppingDistance;
        float speed;
    };
    for (Case c : {Case{0.0f, 3.5f}, Case{0.5f, 3.5f}, Case{1.0f, 100.0f}}) {
        World world;
        GameObject& o = world.createObject("Agent");
        o.transform().setPosition({0, 1, 0});
        auto& agent = o.addComponent<NavAgent>();
        agent.speed = c.speed;
        agent.stoppingDistance = c.stoppingDistance;
        agent.setDestination({6, 5, 8});  // 10 away over the ground; its height is ignored
        EXPECT_FLOAT_EQ(agent.remainingDistance(), 10.0f);
        int frames = 0;
        while (!agent.arrived() && frames < 1000) {
            world.step();
            ++frames;
        }
        EXPECT_LE(agent.remainingDistance(), c.stoppingDistance + 1e-4f) << c.stoppingDistance;
        // It took as long as the walk needs at its speed, and stopped there.
        float expected = (10.0f - c.stoppingDistance) / c.speed * 60.0f;
        EXPECT_NEAR(frames, expected, 1.5f);
        glm::vec3 at = o.transform().position();
        for (int i = 0; i < 30; ++i) world.step();
        EXPECT_EQ(o.transform().position(), at);
        EXPECT_FLOAT_EQ(at.y, 1.0f);
        EXPECT_EQ(agent.velocity(), glm::vec3(0));
        // Facing the way it went.
        EXPECT_NEAR(glm::dot(o.transform().forward(), glm::vec3(0.6f, 0, 0.8f)), 1.0f, 1e-3f);
    }
}

// With `collides` it walks as the player does: a wall across its way at a slant holds it, it
// slides along the wall and round its end and still gets there; without, it walks through.
TEST(NavAgent, ThatCollidesGoesRoundAWallInItsWay) {
    for (bool collides : {true, false}) {
        SCOPED_TRACE(collides);
        World world;
        world.addSystem<PhysicsWorld>();
        GameObject& wall = world.createObject("Wall");
        const glm::vec3 centre(0.5f, 1, 4);
        wall.transform().setPosition(centre);
        wall.transform().setEulerAngles({0, 20, 0});
        wall.addComponent<BoxCollider>().size = {3, 2, 0.2f};
        GameObject& o = world.createObject("Agent");
        auto& body = o.addComponent<CapsuleCollider>();
        body.radius = 0.3f;
        body.height = 1.8f;
        body.center = {0, 0.9f, 0};
        auto& agent = o.addComponent<NavAgent>();
        agent.collides = collides;
        agent.setDestination({0, 0, 8});
        const glm::quat toWall = glm::inverse(wall.transform().rotation());
        bool through = false;  // its capsule ever stood in the wall
        for (int i = 0; i < 600 && !agent.arrived(); ++i) {
            world.step();
            const glm::vec3 local = toWall * (o.transform().position() - centre);
            through = through || (std::abs(local.x) < 1.5f && std::abs(local.z) < 0.1f + 0.29f);
        }
        EXPECT_TRUE(agent.arrived());
        EXPECT_EQ(through, !collides);
    }
}

TEST(NavAgent, StandsStillWhileStoppedOrWhileTimeStands) {
    World world;
    GameObject& o = world.createObject("Agent");
    auto& agent = o.addComponent<NavAgent>();
    agent.setDestination({10, 0, 0});
    agent.isStopped = true;
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_EQ(o.transform().position(), glm::vec3(0));
    agent.isStopped = false;
    world.setTimeScale(0);
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_EQ(o.transform().position(), glm::vec3(0));
    world.setTimeScale(1);
    world.step();
    EXPECT_NEAR(o.transform().position().x, agent.speed / 60.0f, 1e-4f);
}

TEST(AiCharacterControl, FollowsItsTargetAndSwitchesWhenToldTo) {
    World world;
    GameObject& a = world.createObject("A");
    a.transform().setPosition({5, 0, 0});
    GameObject& b = world.createObject("B");
    b.transform().setPosition({0, 0, -5});
    GameObject& shark = world.createObject("Shark");
    auto& agent = shark.addComponent<NavAgent>();
    agent.speed = 10;
    auto& ai = shark.addComponent<AiCharacterControl>();
    ai.target = a;
    for (int i = 0; i < 60; ++i) world.step();
    EXPECT_NEAR(glm::distance(shark.transform().position(), glm::vec3(5, 0, 0)), 0.0f, 1e-3f);
    // The target moves: the agent follows.
    a.transform().setPosition({5, 0, 5});
    for (int i = 0; i < 60; ++i) world.step();
    EXPECT_NEAR(glm::distance(shark.transform().position(), glm::vec3(5, 0, 5)), 0.0f, 1e-3f);
    ai.setTarget(b);
    for (int i = 0; i < 120; ++i) world.step();
    EXPECT_NEAR(glm::distance(shark.transform().position(), glm::vec3(0, 0, -5)), 0.0f, 1e-3f);
    // A destroyed target leaves the agent where it was heading.
    world.destroy(b);
    world.step();
    EXPECT_FALSE(ai.target);
    EXPECT_NEAR(agent.remainingDistance(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace ls::test
