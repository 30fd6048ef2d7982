// Live reload runs the content checks over what changed: a designer editing a scene while the
// game runs sees what `lifesim check` would say of it, and the game goes on.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "runtime/registry_setup.h"
#include "tests/support/temp_dir.h"

namespace ls::test {
namespace {

// Members are built in the order they are declared, and `scenes` is last because its initialiser
// calls makeManager, which uses `dir`, `registry` and `world`. Moving it up would hand that method
// members not yet built.
class ReloadCheckTest : public ::testing::Test {
protected:
    ReloadCheckTest() : scenes(makeManager()) {
        write("assets/a.json", kAssets);
        write("scenes/Splash.json", ann("Body"));
        EXPECT_TRUE(scenes.loadCatalog().empty());
        EXPECT_TRUE(scenes.loadSceneNow("Splash"));
        world.step(1.0 / 60);
        // Cleared last, so that nothing logged while the fixture loads and steps can pass for the
        // output of a reload.
        logRecord::clear();
    }

    static constexpr const char* kAssets =
        R"({ "animators": { "mover": { "parameters": { "Go": "trigger" } } } })";

    // /Ann shows her child `shown`; she has one, Body.
    static std::string ann(const std::string& shown) {
        return R"({ "objects": [
  { "name": "Ann", "components": [ { "type": "Animator", "controller": "mover" },
      { "type": "ShowOneChild", "shown": ")" +
               shown + R"(" } ],
    "children": [ { "name": "Body" } ] } ] })";
    }

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = dir.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // reload reads it.
        std::ofstream(p) << text;
    }
    std::filesystem::path file(const std::string& relative) const { return dir.path() / relative; }

    SceneManager& makeManager() {
        registerAll(registry);
        return world.addSystem<SceneManager>(world, registry, dir.path());
    }

    TempDir dir;
    Registry registry;
    World world;
    SceneManager& scenes;
};

TEST_F(ReloadCheckTest, TheChangedSceneGetsWhatCheckSaysOfItAndIsStillApplied) {
    write("scenes/Splash.json", ann("Looks"));
    const std::string problem =
        "scenes/Splash.json:3: /objects/0/components/1/shown: ShowOneChild.shown: /Ann has no "
        "child \"Looks\" to show (it has Body)";
    ReloadReport r = scenes.reload({file("scenes/Splash.json")});
    // A check finding is not an error: the report stays ok and the scene is rebuilt with the bad
    // name in it.
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.sceneRebuilt);
    EXPECT_EQ(r.checks, std::vector<std::string>{problem});
    ASSERT_FALSE(logRecord::entries().empty());
    EXPECT_EQ(logRecord::entries().back().text, "check: " + problem);

    // An asset file changing checks the active scene against the new catalog.
    write("assets/a.json", kAssets);
    // Splash.json still says Looks, so the same problem returns though only the asset file is
    // listed. That file is rewritten with equal text: being listed is enough to reload it.
    r = scenes.reload({file("assets/a.json")});
    EXPECT_TRUE(r.assetsReloaded);
    EXPECT_EQ(r.checks, std::vector<std::string>{problem});

    // Mended: nothing more to say.
    write("scenes/Splash.json", ann("Body"));
    r = scenes.reload({file("scenes/Splash.json")});
    EXPECT_TRUE(r.sceneRebuilt);
    EXPECT_TRUE(r.checks.empty());
}

TEST_F(ReloadCheckTest, AnotherScenesFileIsCheckedWithoutBeingLoaded) {
    write("scenes/Menu.json", R"({ "objects": [
  { "name": "M", "components": [ { "type": "ShowOneChild", "shown": "Nobody" } ] } ] })");
    const ReloadReport r = scenes.reload({file("scenes/Menu.json")});
    EXPECT_FALSE(r.sceneRebuilt);
    EXPECT_EQ(r.checks,
              std::vector<std::string>{
                  "scenes/Menu.json:2: /objects/0/components/0/shown: ShowOneChild.shown: "
                  "/M has no child \"Nobody\" to show (it has none)"});
    EXPECT_EQ(scenes.activeSceneName(), "Splash");
}

TEST_F(ReloadCheckTest, AnActiveSceneThatFailsToLoadIsReportedOnceAsNotApplied) {
    write("scenes/Splash.json", R"({ "objects": [ { "name": "Ann", "colour": 1 } ] })");
    const ReloadReport r = scenes.reload({file("scenes/Splash.json")});
    EXPECT_EQ(r.errors.size(), 1u);
    // The failure stands in `errors` alone; the checks do not repeat it.
    EXPECT_TRUE(r.checks.empty());
    EXPECT_NE(world.find("/Ann/Body"), nullptr);  // the running scene goes on
}

}  // namespace
}  // namespace ls::test
