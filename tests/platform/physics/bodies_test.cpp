// Rigid bodies: forces by mode, the kinematic switch, pose write-back and collision begin.
#include "physics_fixture.h"

#include <glm/gtc/epsilon.hpp>

namespace ls::test {
namespace {

bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// A world whose frames are exactly one physics step each.
class StepWorld : public ::testing::Test {
protected:
    World world{WorldOptions{Time::kFixedDeltaTime}};
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();

    RigidBody& floatingBody(float mass) {
        GameObject& o = world.createObject("Body");
        o.addComponent<SphereCollider>();
        auto& rb = o.addComponent<RigidBody>();
        rb.mass = mass;
        rb.useGravity = false;
        return rb;
    }
};

TEST_F(StepWorld, ForceModesGiveTheVelocityTheirMassAndStepsCallFor) {
    const glm::vec3 f(10, 0, 0);
    const float mass = 2.0f;
    const int steps = 50;  // 1 s
    struct Case {
        ForceMode mode;
        bool everyStep;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {ForceMode::Force, true, f / mass * (steps * Time::kFixedDeltaTime)},  // F/m·t
        {ForceMode::Acceleration, true, f * (steps * Time::kFixedDeltaTime)},  // a·t
        {ForceMode::Impulse, false, f / mass},                                 // J/m
        {ForceMode::VelocityChange, false, f},                                 // Δv
        {ForceMode::Force, false, f / mass * Time::kFixedDeltaTime},           // one step's worth
    };
    for (const Case& c : cases) {
        RigidBody& rb = floatingBody(mass);
        world.step();
        for (int i = 0; i < steps; ++i) {
            if (c.everyStep || i == 0) rb.addForce(f, c.mode);
            world.step();
        }
        EXPECT_TRUE(near(rb.velocity(), c.expected))
            << static_cast<int>(c.mode) << ": " << rb.velocity().x << " vs " << c.expected.x;
        // The body moved by it too, and the transform shows it.
        EXPECT_GT(rb.transform().position().x, 0.0f);
        world.destroy(rb.gameObject());
    }
}

TEST_F(StepWorld, ForcesAddedOverSeveralFramesActTogetherAtTheNextStep) {
    World w;  // 1/60 s frames: not every frame has a step
    PhysicsWorld& p = w.addSystem<PhysicsWorld>();
    GameObject& o = w.createObject("Body");
    o.addComponent<SphereCollider>();
    auto& rb = o.addComponent<RigidBody>();
    rb.useGravity = false;
    w.step();
    std::uint64_t before = p.stepCount();
    int added = 0;
    while (p.stepCount() == before) {
        rb.addForce({1, 0, 0});
        ++added;
        w.step();
    }
    EXPECT_TRUE(near(rb.velocity(), glm::vec3(added * Time::kFixedDeltaTime, 0, 0), 1e-5f));
}

TEST_F(StepWorld, KinematicTakesABodyOutOfTheSimulationAndBack) {
    GameObject& o = world.createObject("Crate");
    o.transform().setPosition({0, 10, 0});
    o.addComponent<BoxCollider>();
    auto& rb = o.addComponent<RigidBody>();
    for (int i = 0; i < 10; ++i) world.step();
    const float fallen = o.transform().position().y;
    EXPECT_LT(fallen, 10.0f);
    EXPECT_LT(rb.velocity().y, -1.0f);

    rb.isKinematic = true;
    world.step();
    const float held = o.transform().position().y;
    for (int i = 0; i < 10; ++i) {
        rb.addForce({0, 100, 0});  // ignored while kinematic
        world.step();
    }
    EXPECT_FLOAT_EQ(o.transform().position().y, held);
    EXPECT_TRUE(near(rb.velocity(), glm::vec3(0)));
    // Moved by code while kinematic, it goes where it is put.
    o.transform().setPosition({0, 20, 0});
    world.step();
    EXPECT_FLOAT_EQ(o.transform().position().y, 20.0f);

    rb.isKinematic = false;
    world.step();
    // Back in, from rest: one step of gravity.
    EXPECT_NEAR(rb.velocity().y, -9.81f * Time::kFixedDeltaTime, 1e-3f);
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_LT(o.transform().position().y, 20.0f);
}

// Setting a dynamic body's pose from code moves it without touching its velocity (a turn zone).
TEST_F(StepWorld, PlacingADynamicBodyKeepsItsVelocityInWorldDirections) {
    RigidBody& rb = floatingBody(1.0f);
    rb.setVelocity({0, 0, 3});
    world.step();
    rb.transform().setPosition({5, 0, 0});
    rb.transform().setEulerAngles({0, 180, 0});
    world.step();
    EXPECT_TRUE(near(rb.velocity(), glm::vec3(0, 0, 3)));
    EXPECT_TRUE(near(rb.transform().position(), glm::vec3(5, 0, 3 * Time::kFixedDeltaTime)));
    EXPECT_TRUE(near(rb.transform().forward(), glm::vec3(0, 0, -1)));
}

TEST_F(StepWorld, CollisionBeginReachesBothBodiesOnce) {
    GameObject& ground = world.createObject("Ground");
    ground.addComponent<BoxCollider>().size = {20, 1, 20};
    auto& groundLog = ground.addComponent<ContactLog>();
    GameObject& crate = world.createObject("Crate");
    crate.transform().setPosition({0, 2, 0});
    crate.addComponent<BoxCollider>();
    crate.addComponent<RigidBody>();
    auto& crateLog = crate.addComponent<ContactLog>();
    for (int i = 0; i < 100; ++i) world.step();  // falls, lands, rests
    EXPECT_EQ(groundLog.take(), Lines{"hit:Crate"});
    EXPECT_EQ(crateLog.take(), Lines{"hit:Ground"});
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);  // resting on the ground
}

// A solid collider on a child of a dynamic body: the wall hears the child collider and the body
// it moves with; the child and the body's object both hear the wall.
TEST_F(StepWorld, ACollisionThroughAChildColliderNamesItsBody) {
    GameObject& wall = world.createObject("Wall");
    wall.addComponent<BoxCollider>();
    auto& wallLog = wall.addComponent<ContactLog>();
    GameObject& car = world.createObject("Car");
    car.transform().setPosition({0, 0, -3});
    auto& body = car.addComponent<RigidBody>();
    body.useGravity = false;
    auto& carLog = car.addComponent<ContactLog>();
    GameObject& bumper = car.createChild("Bumper");
    bumper.addComponent<BoxCollider>();
    auto& bumperLog = bumper.addComponent<ContactLog>();
    world.step();
    body.setVelocity({0, 0, 5});
    for (int i = 0; i < 30; ++i) world.step();
    EXPECT_EQ(wallLog.take(), Lines{"hit:Bumper@Car"});
    EXPECT_EQ(carLog.take(), Lines{"hit:Wall"});
    EXPECT_EQ(bumperLog.take(), Lines{"hit:Wall"});
}

// A kinematic body sweeping through a static wall or another kinematic body collides with
// neither: only a dynamic body collides.
TEST_F(StepWorld, OnlyDynamicBodiesCollide) {
    GameObject& wall = world.createObject("Wall");
    wall.addComponent<BoxCollider>();
    auto& wallLog = wall.addComponent<ContactLog>();
    GameObject& mover = world.createObject("Mover");
    mover.addComponent<BoxCollider>();
    mover.addComponent<RigidBody>().isKinematic = true;
    auto& moverLog = mover.addComponent<ContactLog>();
    for (int i = 0; i < 5; ++i) world.step();
    EXPECT_EQ(wallLog.take(), Lines{});
    EXPECT_EQ(moverLog.take(), Lines{});
}

}  // namespace
}  // namespace ls::test
