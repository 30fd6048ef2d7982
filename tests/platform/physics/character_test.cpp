// The joystick-driven character, the follow camera and the chase vehicle.
#include "physics_fixture.h"

#include <glm/gtc/epsilon.hpp>

#include "platform/physics/joystick.h"
#include "platform/physics/orbit_camera.h"
#include "platform/physics/third_person_character.h"
#include "platform/physics/vehicle_controller.h"

namespace ls::test {
namespace {

bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class Character : public ::testing::Test {
protected:
    World world;  // 1/60 s frames
    GameObject& controls = world.createObject("Controls");
    Joystick& stick = controls.addComponent<Joystick>();
    GameObject& player = world.createObject("Player");
    ThirdPersonCharacter& character = player.addComponent<ThirdPersonCharacter>();

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
};

TEST_F(Character, WalksInWorldXZAtItsSpeedAndFacesTheWay) {
    character.speed = 3.0f;
    player.transform().setPosition({0, 0.5f, 0});
    world.step();
    stick.setInput({1, 0});  // +X
    frames(60);
    EXPECT_TRUE(near(player.transform().position(), glm::vec3(3, 0.5f, 0), 1e-2f));
    EXPECT_TRUE(near(player.transform().forward(), glm::vec3(1, 0, 0)));
    stick.setInput({0, -1});  // -Z
    frames(30);
    EXPECT_TRUE(near(player.transform().position(), glm::vec3(3, 0.5f, -1.5f), 1e-2f));
    EXPECT_TRUE(near(player.transform().forward(), glm::vec3(0, 0, -1)));
    // Diagonal input beyond the unit circle walks at speed, not faster.
    stick.setInput({5, 5});
    glm::vec3 before = player.transform().position();
    frames(60);
    EXPECT_NEAR(glm::length(player.transform().position() - before), 3.0f, 1e-2f);
    EXPECT_FLOAT_EQ(player.transform().position().y, 0.5f);
}

TEST_F(Character, TurnsAtTurnSpeed) {
    character.turnSpeed = 90.0f;  // a quarter turn a second
    character.speed = 0.001f;
    world.step();
    stick.setInput({0, -1});  // behind it: a half turn
    frames(60);
    // After a second it has turned 90 degrees, to one side, not yet round.
    EXPECT_NEAR(std::abs(player.transform().forward().x), 1.0f, 1e-2f);
    frames(60);
    EXPECT_TRUE(near(player.transform().forward(), glm::vec3(0, 0, -1), 1e-2f));
}

TEST_F(Character, AnInactiveJoystickDoesNotMoveIt) {
    stick.setInput({1, 0});
    controls.setActive(false);
    EXPECT_EQ(stick.horizontal(), 0.0f);
    frames(30);
    EXPECT_TRUE(near(player.transform().position(), glm::vec3(0)));
    // A second, active joystick takes over.
    GameObject& other = world.createObject("Other");
    other.addComponent<Joystick>().setInput({0, 1});
    frames(30);
    EXPECT_GT(player.transform().position().z, 0.5f);
    EXPECT_EQ(player.transform().position().x, 0.0f);
}

TEST_F(Character, ItsKinematicBodyWalksIntoTriggerZones) {
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();
    player.addComponent<CapsuleCollider>();
    player.addComponent<RigidBody>().isKinematic = true;
    GameObject& zone = world.createObject("Zone");
    zone.transform().setPosition({3, 0, 0});
    zone.addComponent<BoxCollider>().isTrigger = true;
    auto& log = zone.addComponent<ContactLog>();
    stick.setInput({1, 0});
    for (int i = 0; i < 120 && log.lines.empty(); ++i) world.step();
    EXPECT_EQ(log.take(), Lines{"enter:Player"});
    EXPECT_GT(physics.stepCount(), 0u);
}

// With a physics world it walks with moveAndSlide: pressed into a wall it stands (and its
// velocity, which the animator walks by, says so); along a wall it slides.
TEST_F(Character, AWallStopsItAndItSlidesAlong) {
    world.addSystem<PhysicsWorld>();
    character.speed = 3.0f;
    player.addComponent<CapsuleCollider>().center = {0, 1, 0};
    player.addComponent<RigidBody>().isKinematic = true;
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 1, 2});
    wall.addComponent<BoxCollider>().size = {20, 2, 0.2f};  // near face at z = 1.9
    stick.setInput({0, 1});
    frames(60);
    EXPECT_NEAR(player.transform().position().z, 1.9f - 0.5f - PhysicsWorld::kSkinDistance, 2e-3f);
    EXPECT_NEAR(glm::length(character.velocity()), 0.0f, 1e-3f);
    stick.setInput({1, 1});
    frames(60);
    EXPECT_GT(player.transform().position().x, 2.0f);
    EXPECT_LT(player.transform().position().z, 1.9f - 0.5f);
}

TEST_F(Character, TheOrbitCameraSitsBehindAndAboveLookingAtTheTarget) {
    GameObject& cam = world.createObject("Camera");
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = player;
    orbit.distance = 4;
    orbit.height = 2;
    player.transform().setPosition({1, 0, 1});
    player.transform().setEulerAngles({0, 90, 0});  // facing +X
    world.step();
    EXPECT_TRUE(near(cam.transform().position(), glm::vec3(-3, 2, 1)));
    glm::vec3 toTarget = glm::normalize(glm::vec3(1, 0, 1) - cam.transform().position());
    EXPECT_TRUE(near(cam.transform().forward(), toTarget));
}

// A wall between the target and the camera's place brings the camera in front of it (a sphere of
// kRadius short of the face, on the line from the target's pivot out to that place); what does
// not hide the target from it — nothing, a trigger zone, another body — leaves it at its distance.
TEST_F(Character, TheOrbitCameraComesInFrontOfAWallBehindTheTarget) {
    world.addSystem<PhysicsWorld>();
    player.addComponent<CapsuleCollider>().center = {0, 0.9f, 0};
    player.addComponent<RigidBody>().isKinematic = true;  // its own body never holds the camera
    GameObject& cam = world.createObject("Camera");
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = player;  // at the origin facing +z: the camera's place is (0, 2, -4)
    GameObject& between = world.createObject("Between");
    between.transform().setPosition({0, 1.5f, -2});
    auto& box = between.addComponent<BoxCollider>();
    box.size = {4, 3, 0.2f};  // its face towards the target at z = -1.9
    enum class Kind { None, Wall, Trigger, Body };
    for (Kind kind : {Kind::Wall, Kind::None, Kind::Trigger, Kind::Body}) {
        SCOPED_TRACE(static_cast<int>(kind));
        between.setActive(kind != Kind::None);
        box.isTrigger = kind == Kind::Trigger;
        if (kind == Kind::Body) between.addComponent<RigidBody>().isKinematic = true;
        frames(120);  // long enough to have come back out from the wall before
        const glm::vec3 at = cam.transform().position();
        if (kind == Kind::Wall) {
            // Along the arm from the pivot above the target out to (0, 2, -4), its centre a
            // radius off the face.
            const float z = -1.9f + OrbitCamera::kRadius;
            const float y = OrbitCamera::kPivotHeight + (2 - OrbitCamera::kPivotHeight) * -z / 4;
            EXPECT_TRUE(near(at, glm::vec3(0, y, z), 1e-2f)) << at.y << " " << at.z;
        } else {
            EXPECT_TRUE(near(at, glm::vec3(0, 2, -4)));
        }
        EXPECT_TRUE(near(cam.transform().forward(), glm::normalize(-at)));
    }
}

// Once the wall is gone it goes back out at a walk, not in one jump.
TEST_F(Character, TheOrbitCameraGoesBackOutGently) {
    world.addSystem<PhysicsWorld>();
    GameObject& cam = world.createObject("Camera");
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = player;
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 1.5f, -2});
    wall.addComponent<BoxCollider>().size = {4, 3, 0.2f};
    frames(3);
    const glm::vec3 pivot(0, OrbitCamera::kPivotHeight, 0);
    const float in = glm::length(cam.transform().position() - pivot);
    wall.setActive(false);
    frames(6);  // 0.1 s
    const float later = glm::length(cam.transform().position() - pivot);
    EXPECT_NEAR(later - in, OrbitCamera::kReturnSpeed * 0.1f, 0.02f);
    frames(60);
    EXPECT_TRUE(near(cam.transform().position(), glm::vec3(0, 2, -4)));
}

TEST_F(Character, TheVehicleDrivesForwardAndTurns) {
    world.addSystem<PhysicsWorld>();
    player.setActive(false);
    GameObject& car = world.createObject("Car");
    car.addComponent<BoxCollider>().size = {1, 0.5f, 2};
    auto& rb = car.addComponent<RigidBody>();
    rb.useGravity = false;
    rb.drag = 1.0f;
    car.addComponent<VehicleController>().motorForce = 10;
    world.step();
    stick.setInput({0, 1});
    frames(60);
    EXPECT_GT(car.transform().position().z, 1.0f);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 1e-3f);
    stick.setInput({1, 1});  // turning right while driving
    frames(30);
    EXPECT_GT(car.transform().forward().x, 0.3f);
    EXPECT_NEAR(car.transform().up().y, 1.0f, 1e-3f);  // upright
}

// A car whose collider sits on a child drives into a wall and recoils instead of passing through.
TEST_F(Character, TheVehicleRecoilsFromAWall) {
    world.addSystem<PhysicsWorld>();
    player.setActive(false);
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 0, 4});
    wall.addComponent<BoxCollider>().size = {10, 2, 1};
    GameObject& car = world.createObject("Car");
    auto& rb = car.addComponent<RigidBody>();
    rb.useGravity = false;
    auto& vehicle = car.addComponent<VehicleController>();
    vehicle.motorForce = 10;
    vehicle.bounce = 6.0f;
    car.createChild("Body").addComponent<BoxCollider>().size = {1, 0.5f, 2};
    world.step();
    stick.setInput({0, 1});
    float closest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        closest = std::max(closest, car.transform().position().z);
    }
    EXPECT_GT(closest, 2.0f);  // it reached the wall
    EXPECT_LT(closest, 3.6f);  // and never passed through its near face (3.5) by much
}

}  // namespace
}  // namespace ls::test
