// The swimmers on a real physics world: a stroke's push scales with the frame time and the body's
// mass, a computer swimmer pushes every frame, and the turn zone places a swimmer at its marker
// without touching its velocity.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "minigames/swimming.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/animator.h"
#include "platform/media/particles.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace ls {
namespace {

class SwimmingTest : public ::testing::Test {
protected:
    SwimmingTest() {
        marker.transform().setPosition({0, 0, 9});
        marker.transform().setEulerAngles({0, 180, 0});
        splash = &marker.addComponent<ParticleSystem>();
        splash->loop = false;
        logRecord::clear();
    }

    GameObject& swimmer(const std::string& name, float mass) {
        GameObject& o = world.createObject(name);
        o.addComponent<SphereCollider>().radius = 0.3f;
        RigidBody& body = o.addComponent<RigidBody>();
        body.useGravity = false;
        body.mass = mass;
        return o;
    }

    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();
    GameObject& marker = world.createObject("Turn");
    ParticleSystem* splash = nullptr;
};

TEST_F(SwimmingTest, AStrokeIsOnePushScaledByFrameTimeAndMass) {
    GameObject& o = swimmer("Player", 2.0f);
    auto& animator = o.addComponent<Animator>();
    animator.setController(std::make_shared<AnimatorController>(
        AnimatorController{"swimmer", {{"SwimOn", AnimatorParamKind::Bool, 0}}, 1, {}}));
    auto& player = o.addComponent<SwimmingController>();
    player.speed = 3000.0f;
    world.step();

    player.SwimmingOnButton();
    EXPECT_TRUE(animator.getBool("SwimOn"));
    EXPECT_EQ(logRecord::count("wi=or"), 1u);
    // 3000 × (1/60) as a force over one 0.02 s step on 2 units of mass: 0.5 units per second.
    for (int i = 0; i < 10; ++i) world.step();
    const glm::vec3 v = o.getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(v.z, 0.5f, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);

    player.SwimmingOffButton();
    EXPECT_FALSE(animator.getBool("SwimOn"));
    EXPECT_EQ(logRecord::count("wi=orking"), 1u);
}

TEST_F(SwimmingTest, AComputerSwimmerPushesEveryFrame) {
    GameObject& o = swimmer("Rival", 1.0f);
    o.transform().setEulerAngles({0, 90, 0});  // facing +x
    o.addComponent<AiSwim>();                  // speed 2 by default
    for (int i = 0; i < 61; ++i) world.step();
    // About 2 × 0.02 units per second gained each second; the last frame's push is still pending.
    const glm::vec3 v = o.getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 0.04f, 0.002f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

TEST_F(SwimmingTest, TheTurnPlacesTheSwimmerAndKeepsItsVelocity) {
    GameObject& o = swimmer("Rival", 1.0f);
    auto& rival = o.addComponent<AiSwim>();
    rival.speed = 0.0f;
    rival.newTransform = Ref<GameObject>(marker);
    rival.reotaionChangeParticleEffect = Ref<ParticleSystem>(splash);
    GameObject& rope = world.createObject("Rope");
    GameObject& turn = world.createObject("Turn zone");
    turn.setTag("return");
    world.step();
    o.getComponent<RigidBody>()->setVelocity({0, 0, 5});
    world.step();

    rival.onTriggerEnter(Contact(rope));  // neither tag
    EXPECT_EQ(logRecord::count("trigger entered"), 0u);
    EXPECT_FALSE(splash->isPlaying());

    rival.onTriggerEnter(Contact(turn));
    EXPECT_EQ(logRecord::count("trigger entered"), 1u);
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_EQ(o.transform().position(), glm::vec3(0, 0, 9));
    EXPECT_NEAR(o.transform().forward().z, -1.0f, 1e-5f);
    for (int i = 0; i < 6; ++i) world.step();
    const glm::vec3 v = o.getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(v.z, 5.0f, 1e-4f);  // still on its old way, in world directions
    EXPECT_GT(o.transform().position().z, 9.0f);
}

}  // namespace
}  // namespace ls
