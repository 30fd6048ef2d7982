/*
 * Checks which camera a world shows and which sky material is current, without drawing anything.
 * The camera test switches cameras on and off and asks again after each change. The sky test
 * writes two scene files to a temporary folder and loads them in turn, the one with a sky first,
 * because the second must find a sky to keep.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/media/media_system.h"
#include "platform/media/render_settings.h"
#include "platform/media/renderers.h"

namespace ls {
namespace {

TEST(Render, TheActiveCameraIsTheEnabledOneWithTheHighestDepth) {
    World world;
    auto scene = world.newScene("cams");
    Camera& player = scene->createRoot("PlayerCamera").addComponent<Camera>();
    Camera& cutscene = scene->createRoot("CutsceneCamera").addComponent<Camera>();
    Camera& off = scene->createRoot("Off").addComponent<Camera>();
    cutscene.depth = 1;
    // The highest depth of the three, on a disabled camera, so depth alone must not decide.
    off.depth = 5;
    off.setEnabled(false);
    world.setActiveSceneNow(std::move(scene));

    EXPECT_EQ(Camera::active(world), &cutscene);
    cutscene.gameObject().setActive(false);
    EXPECT_EQ(Camera::active(world), &player);
    player.gameObject().setActive(false);
    EXPECT_EQ(Camera::active(world), nullptr);

    // Among equals the first in the hierarchy shows, whichever came on last.
    cutscene.depth = 0;
    cutscene.gameObject().setActive(true);
    player.gameObject().setActive(true);
    EXPECT_EQ(Camera::active(world), &player);
    off.depth = 0;
    // Now the last to come on is also the last in the hierarchy, and the player's camera still
    // wins the tie.
    off.setEnabled(true);
    EXPECT_EQ(Camera::active(world), &player);
    world.destroy(player);
    EXPECT_EQ(Camera::active(world), &cutscene);
}

TEST(Render, MaterialFloatsAreSharedAndTheSkyComesFromTheSceneThatNamesOne) {
    const auto root = std::filesystem::temp_directory_path() / "lifesim_render_test";
    // Clears what an earlier run may have left, as a failed ASSERT returns before the removal at
    // the end.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Day.json") << R"({ "name": "Day", "sky": "sky/day",
        "assets": { "materials": { "sky/day": { "floats": { "_Rotation": 0 } } } },
        "objects": [] })";
    std::ofstream(root / "scenes" / "Plain.json") << R"({ "name": "Plain", "objects": [] })";

    Registry registry;
    World world;
    SceneManager& scenes = world.addSystem<SceneManager>(world, registry, root);
    installMedia(world);
    EXPECT_EQ(RenderSettings::skybox(), nullptr);

    ASSERT_TRUE(scenes.loadSceneNow("Day").ok());
    ASSERT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::skybox()->name, "sky/day");
    // A reference to the current sky itself, so what is set through it shows when the skybox is
    // fetched again.
    Material& sky = *RenderSettings::skybox();
    EXPECT_EQ(materialFloat(sky, "_Rotation"), 0.0f);
    setMaterialFloat(sky, "_Rotation", 60.0f);
    // The scene file lists no such float; setting it adds it.
    setMaterialFloat(sky, "_Exposure", 1.5f);
    EXPECT_EQ(materialFloat(*RenderSettings::skybox(), "_Rotation"), 60.0f);
    EXPECT_EQ(materialFloat(sky, "_Exposure"), 1.5f);
    // A float the material lacks reads as the fallback passed in.
    EXPECT_EQ(materialFloat(sky, "_Missing", -1.0f), -1.0f);

    ASSERT_TRUE(scenes.loadSceneNow("Plain").ok());
    ASSERT_NE(RenderSettings::skybox(), nullptr);  // a scene naming no sky keeps the current one
    EXPECT_EQ(RenderSettings::skybox()->name, "sky/day");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ls
