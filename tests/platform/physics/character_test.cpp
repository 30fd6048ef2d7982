// The joystick-driven character, the follow camera and the chase vehicle.
#include "physics_fixture.h"

#include <glm/gtc/epsilon.hpp>

#include "platform/media/renderers.h"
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

// With no camera the stick walks along the world's axes.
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

// The stick is read as the shown camera sees the ground: up walks away from it, right to the
// screen's right, whatever way the camera looks down from; the bot's pushFor is the inverse.
TEST_F(Character, TheStickWalksTheWayTheCameraShows) {
    GameObject& cam = world.createObject("Camera");
    cam.addComponent<Camera>();
    struct Case {
        float yaw;
        glm::vec2 push;
        glm::vec3 walks;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {0, {0, 1}, {0, 0, 1}},    {0, {1, 0}, {1, 0, 0}},    {90, {0, 1}, {1, 0, 0}},
        {90, {1, 0}, {0, 0, -1}},  {180, {0, 1}, {0, 0, -1}}, {180, {-1, 0}, {1, 0, 0}},
        {-90, {0, -1}, {1, 0, 0}}, {45, {0, 1}, {h, 0, h}},   {45, {1, 0}, {h, 0, -h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        SCOPED_TRACE(c.push.x);
        cam.transform().setEulerAngles({35, c.yaw, 0});  // looking down at her
        player.transform().setPosition({0, 0, 0});
        stick.setInput(c.push);
        frames(30);
        const glm::vec3 went = player.transform().position() / (character.speed * 0.5f);
        EXPECT_TRUE(near(went, c.walks, 1e-3f)) << went.x << " " << went.z;
        EXPECT_TRUE(near(player.transform().forward(), c.walks, 1e-2f));
        const float yaw = ThirdPersonCharacter::viewYaw(world);
        EXPECT_TRUE(glm::all(
            glm::epsilonEqual(ThirdPersonCharacter::pushFor(c.walks, yaw), c.push, 1e-4f)));
    }
    // Straight down from above, the screen's top is still what the camera's top points at.
    cam.transform().setEulerAngles({90, 90, 0});
    EXPECT_NEAR(ThirdPersonCharacter::viewYaw(world), 90.0f, 1e-3f);
    // The camera shown is the one that counts: a deeper one takes over.
    GameObject& other = world.createObject("Other");
    other.transform().setEulerAngles({0, 180, 0});
    other.addComponent<Camera>().depth = 1;
    EXPECT_NEAR(std::abs(ThirdPersonCharacter::viewYaw(world)), 180.0f, 1e-3f);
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

// Given room to climb, a block behind the target lifts the camera over its roof instead of
// bringing it in (the lowest of its steps that sees over), and it settles back down gently once
// the block is gone; a block too high to see over brings it in from the top of its climb.
TEST_F(Character, TheOrbitCameraClimbsOverABlockItCanSeeOver) {
    world.addSystem<PhysicsWorld>();
    GameObject& cam = world.createObject("Camera");
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = player;  // facing +z: its place is (0, 2, -4)
    orbit.climb = 6;
    GameObject& block = world.createObject("Block");
    block.transform().setPosition({0, 1.5f, -2});
    block.addComponent<BoxCollider>().size = {4, 3, 0.2f};  // 3 high
    frames(2);
    glm::vec3 at = cam.transform().position();
    // The arm to (0, 2 + lift, -4) passes the block's top edge (z -1.9..-2.1, y 3) with a sphere's
    // room; one step (1 unit) lower would not.
    EXPECT_NEAR(at.z, -4.0f, 1e-3f);
    EXPECT_GT(at.y, 2.0f + 1.0f);
    EXPECT_LE(at.y, 2.0f + 6.0f);
    EXPECT_TRUE(near(cam.transform().forward(), glm::normalize(-at)));
    const float top = at.y;
    block.setActive(false);
    frames(6);  // 0.1 s: down at the return speed, not at once
    EXPECT_NEAR(cam.transform().position().y, top - OrbitCamera::kReturnSpeed * 0.1f, 0.02f);
    frames(120);
    EXPECT_TRUE(near(cam.transform().position(), glm::vec3(0, 2, -4)));
    // Taller than any height it may climb to: in front of it, from the top of its climb.
    block.transform().setPosition({0, 10, -2});
    block.getComponent<BoxCollider>()->size = {4, 20, 0.2f};
    block.setActive(true);
    frames(2);
    at = cam.transform().position();
    EXPECT_GT(at.z, -2.0f);
    EXPECT_GT(at.y, 2.0f);
}

// The camera's yaw is its own: she turns on the spot, or stands, and it stays where it is; a
// stick held one way keeps walking her that way on screen.
TEST_F(Character, TheOrbitCameraKeepsItsYawWhileSheTurnsOnTheSpot) {
    GameObject& cam = world.createObject("Camera");
    cam.addComponent<Camera>();
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = player;
    world.step();
    const glm::vec3 start = cam.transform().position();
    for (int i = 0; i < 18; ++i) {  // round and round, a little each frame
        player.transform().rotateY(20.0f);
        world.step();
    }
    EXPECT_TRUE(near(cam.transform().position(), start));
    EXPECT_NEAR(orbit.yaw(), 0.0f, 1e-4f);
    // Held right, she walks to the screen's right, and on to the right: a straight line.
    stick.setInput({1, 0});
    frames(180);
    EXPECT_NEAR(orbit.yaw(), 0.0f, 1e-3f);
    EXPECT_NEAR(player.transform().position().z, 0.0f, 1e-3f);
    EXPECT_GT(player.transform().position().x, 5.0f);
    // A walker that turns round in one frame, pushed towards the camera, has not jumped.
    character.turnSpeed = 100000.0f;
    stick.setInput({0, -1});
    frames(30);
    EXPECT_NEAR(orbit.yaw(), 0.0f, 1e-3f);
    EXPECT_TRUE(near(player.transform().forward(), glm::vec3(0, 0, -1)));
}

// Walking away from it, the camera swings round behind the way she goes, at up to followSpeed,
// fastest at a slant; walking straight across the view or towards it, it stays.
TEST_F(Character, TheOrbitCameraEasesRoundBehindHerWhileSheWalksAway) {
    GameObject& cam = world.createObject("Camera");
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = player;
    orbit.followSpeed = 30.0f;
    struct Case {
        float heading;          // the way she walks, from the camera's yaw (0)
        float lowYaw, highYaw;  // where the camera's yaw is after a second
    };
    const Case cases[] = {
        {45, 20, 30}, {-45, -30, -20}, {10, 5, 10}, {0, 0, 0},
        {90, 0, 0},   {-90, 0, 0},     {135, 0, 0}, {180, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        player.transform().setPosition({0, 0, 0});
        player.transform().setEulerAngles({0, 0, 0});
        cam.setActive(false);  // shown again: behind her
        cam.setActive(true);
        world.step();
        ASSERT_NEAR(orbit.yaw(), 0.0f, 1e-4f);
        const float a = glm::radians(c.heading);
        for (int i = 0; i < 60; ++i) {  // 2 units a second, not turning to face the way
            player.transform().translate(glm::vec3(std::sin(a), 0, std::cos(a)) * (2.0f / 60));
            world.step();
        }
        EXPECT_GE(orbit.yaw(), c.lowYaw - 1e-3f);
        EXPECT_LE(orbit.yaw(), c.highYaw + 1e-3f);
    }
    // A slow ease never overshoots the way she goes.
    orbit.followSpeed = 2000.0f;
    for (int i = 0; i < 60; ++i) {
        player.transform().translate(glm::vec3(1, 0, 1) * (2.0f / 60));
        world.step();
        EXPECT_LE(orbit.yaw(), 45.0f + 1e-3f);
    }
    EXPECT_NEAR(orbit.yaw(), 45.0f, 1e-2f);
}

// A target that jumps (far, or round in one go), a new target, or the camera shown again: it
// stands behind the way the target faces at once, no swoop across the level.
TEST_F(Character, TheOrbitCameraStartsBehindHerAgainWhenSheJumps) {
    world.addSystem<PhysicsWorld>();
    GameObject& cam = world.createObject("Camera");
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = player;  // distance 4, height 2
    GameObject& other = world.createObject("Other");
    world.step();
    enum class Jump { Far, Round, NewTarget, ShownAgain };
    for (Jump jump : {Jump::Far, Jump::Round, Jump::ShownAgain, Jump::NewTarget}) {
        SCOPED_TRACE(static_cast<int>(jump));
        GameObject& t = jump == Jump::NewTarget ? other : player;
        glm::vec3 to = t.transform().position();
        float facing = 90.0f;
        switch (jump) {
            case Jump::Far:
                to += glm::vec3(20, 0, 5);
                break;
            case Jump::Round:
                facing = 180.0f + orbit.yaw();
                break;
            case Jump::NewTarget:
                to = {-7, 0, 3};
                break;
            case Jump::ShownAgain:
                cam.setActive(false);
                break;
        }
        t.transform().setPosition(to);
        t.transform().setEulerAngles({0, facing, 0});
        if (jump == Jump::NewTarget) orbit.target = other;
        if (jump == Jump::ShownAgain) {
            world.step();  // turned while the camera was away
            cam.setActive(true);
        }
        world.step();
        const glm::vec3 back = -t.transform().forward() * 4.0f + glm::vec3(0, 2, 0);
        EXPECT_TRUE(near(cam.transform().position(), to + back, 1e-3f));
    }
    // A small step and a small turn are no jump: the yaw stays.
    const float yaw = orbit.yaw();
    other.transform().translate({0.5f, 0, 0});
    other.transform().rotateY(30.0f);
    world.step();
    EXPECT_NEAR(orbit.yaw(), yaw, 1e-4f);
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
