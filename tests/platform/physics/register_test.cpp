// The registered classes as scene files and event lists see them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "physics_fixture.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/nav/ai_character_control.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/register.h"
#include "platform/physics/register.h"

namespace ls::test {
namespace {

// The player starts at z = 6, outside the zone: a box of size 2 reaches to z = 1 and the capsule
// adds 0.3, so the two touch below about z = 1.3.
const char* kScene = R"({
  "name": "Physics",
  "objects": [
    { "name": "Zone", "components": [
        { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] },
    { "name": "Player", "tag": "Player", "position": [0, 0, 6], "components": [
        { "type": "CapsuleCollider", "radius": 0.3, "height": 1.8 },
        { "type": "RigidBody", "isKinematic": true } ] },
    { "name": "A", "position": [5, 0, 0] },
    { "name": "B", "position": [-5, 0, 0] },
    { "name": "Shark", "components": [
        { "type": "NavAgent", "speed": 10, "stoppingDistance": 0.5 },
        { "type": "AiCharacterControl", "target": "/A" } ] },
    { "name": "Item", "position": [300, 200, 0], "components": [
        { "type": "BoxCollider2D", "size": [50, 50], "isTrigger": true } ] }
  ]
})";

class Registered : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("lifesim-physics-" + std::to_string(::getpid()));
    Registry registry;
    World world;
    SceneManager* scenes = nullptr;

    // The classes must be registered before the load, which needs them for the type names written
    // in the scene. The file stream is a temporary, so it is flushed and closed before
    // loadSceneNow reads the file.
    void SetUp() override {
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "Physics.json") << kScene;
        registerPhysics(registry);
        registerNav(registry);
        scenes = &world.addSystem<SceneManager>(world, registry, root);
        installPhysics(world);
        Status s = scenes->loadSceneNow("Physics");
        ASSERT_TRUE(s.ok()) << s.error;
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    GameObject& at(const char* path) { return *world.find(path); }
    // A failed read comes back as "error: ..." text, so the comparison in the test fails and
    // prints the reason.
    std::string read(const char* path, const char* what) {
        Result<Value> v = registry.read(at(path), what);
        return v ? v.value().toString() : "error: " + v.error();
    }
};

TEST_F(Registered, SceneFieldsReachTheComponentsAndReadBack) {
    EXPECT_EQ(read("/Player", "RigidBody.isKinematic"), "true");
    EXPECT_EQ(read("/Zone", "BoxCollider.isTrigger"), "true");
    EXPECT_EQ(read("/Shark", "NavAgent.speed"), Value(10.0).toString());
    EXPECT_EQ(read("/Shark", "AiCharacterControl.target"), "/A");
    EXPECT_EQ(read("/Item", "BoxCollider2D.size"), Value::vec2({50, 50}).toString());
    // The scene gives no velocity, so this reads the value a new body starts with.
    EXPECT_EQ(read("/Player", "RigidBody.velocity"), Value::vec3({0, 0, 0}).toString());
}

TEST_F(Registered, ALoadedZoneSeesTheLoadedPlayerWalkIn) {
    auto& log = at("/Zone").addComponent<ContactLog>();
    world.step();
    EXPECT_EQ(log.take(), Lines{});
    at("/Player").transform().setPosition({0, 0, 0});
    // Three frames of 1/60 s make 0.05 s, room for two physics steps of 0.02 s; the enter must
    // still come once.
    for (int i = 0; i < 3; ++i) world.step();
    EXPECT_EQ(log.take(), Lines{"enter:Player"});
}

TEST_F(Registered, EventListsSwitchTheAiTargetAndTheKinematicFlag) {
    ASSERT_TRUE(
        registry.call(at("/Shark"), "AiCharacterControl.SetTarget", Value::object(&at("/B"))));
    // 60 frames are one second. B is 5 units from the origin, half a second at speed 10, and
    // stopping 0.5 short leaves x near -4.5; heading for A would give a positive x.
    for (int i = 0; i < 60; ++i) world.step();
    EXPECT_LE(at("/Shark").getComponent<NavAgent>()->remainingDistance(), 0.5f);
    EXPECT_LT(at("/Shark").transform().position().x, -4.0f);

    // Calling a field by its name with a value sets it, in the same form that calls a method
    // above.
    ASSERT_TRUE(registry.call(at("/Player"), "RigidBody.isKinematic", Value(false)));
    EXPECT_EQ(read("/Player", "RigidBody.isKinematic"), "false");
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_LT(at("/Player").transform().position().y, 0.0f);  // falls now
}

}  // namespace
}  // namespace ls::test
