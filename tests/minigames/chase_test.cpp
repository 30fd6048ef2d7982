// The chased car on a real physics world, hit by the usual vehicle rig: a body tagged "Player"
// whose collider sits on an untagged child. Each ram takes a tenth off the health bar and the
// tenth ends the chase; the tag that counts is the body's, not the child collider's.
#include <gtest/gtest.h>

#include "minigames/props.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/particles.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/slider.h"

namespace ls {
namespace {

class ChaseTest : public ::testing::Test {
protected:
    ChaseTest() {
        thief.addComponent<BoxCollider>().size = {2, 1, 4};
        thief.addComponent<RigidBody>().isKinematic = true;
        GameObject& sparks = thief.createChild("Sparks");
        auto& particles = sparks.addComponent<ParticleSystem>();
        particles.loop = false;
        car.hitParticle = Ref<ParticleSystem>(&particles);
        car.CarHealth_Slider = Ref<Slider>(&health.addComponent<Slider>());
        car.atendChawseTExtPanel = Ref<GameObject>(&panel);
        panel.setActive(false);
        logRecord::clear();
    }

    // A dynamic body on `tag`, its box collider on a child tagged `colliderTag`.
    GameObject& vehicle(const std::string& name, const std::string& tag,
                        const std::string& colliderTag = "Untagged") {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(away);
        RigidBody& body = o.addComponent<RigidBody>();
        body.useGravity = false;
        GameObject& bumper = o.createChild("Bumper");
        bumper.setTag(colliderTag);
        bumper.addComponent<BoxCollider>().size = {2, 1, 4};
        return o;
    }

    // Drives into the thief's car and backs out again.
    void ram(GameObject& o) {
        o.transform().setPosition({0, 0, -3.5f});
        for (int i = 0; i < 3; ++i) world.step();
        o.transform().setPosition(away);
        for (int i = 0; i < 3; ++i) world.step();
    }

    float healthValue() const { return car.CarHealth_Slider->value(); }

    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();
    const glm::vec3 away{0, 0, -20};
    GameObject& thief = world.createObject("Thief");
    Robbery_car& car = thief.addComponent<Robbery_car>();
    GameObject& health = world.createObject("Health");
    GameObject& panel = world.createObject("ChaseOver");
};

TEST_F(ChaseTest, RamsByAPlayerBodyWithItsColliderOnAChildCountAndTheTenthEndsTheChase) {
    GameObject& police = vehicle("PoliceCar", "Player");
    world.step();
    EXPECT_EQ(healthValue(), 1.0f);

    for (int hit = 1; hit <= 9; ++hit) {
        ram(police);
        EXPECT_NEAR(healthValue(), 1.0f - 0.1f * static_cast<float>(hit), 1e-5f) << "hit " << hit;
    }
    EXPECT_TRUE(car.hitParticle->isPlaying());
    EXPECT_TRUE(health.activeSelf());
    EXPECT_EQ(logRecord::count("collided car"), 0u);

    ram(police);
    EXPECT_EQ(healthValue(), 0.0f);
    EXPECT_FALSE(health.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(logRecord::count("collided car"), 1u);
}

TEST_F(ChaseTest, OnlyTheBodysTagCounts) {
    // An untagged car, and an untagged car whose child collider alone carries "Player".
    GameObject& stranger = vehicle("Stranger", "Untagged");
    GameObject& impostor = vehicle("Impostor", "Untagged", "Player");
    world.step();
    ram(stranger);
    ram(impostor);
    EXPECT_EQ(healthValue(), 1.0f);
    EXPECT_FALSE(car.hitParticle->isPlaying());
}

}  // namespace
}  // namespace ls
