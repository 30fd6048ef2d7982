// Live reload: changed files found by the watcher, applied between frames by the scene manager.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/core/log.h"
#include "platform/data/file_watcher.h"
#include "tests/platform/data/content.h"

namespace ls::test {
namespace {

// Starts each test with a loaded catalog and the running scene Room, which uses a sprite by name
// and a prefab by path. Tests then change a file on disk and hand its path to reload themselves;
// no watcher takes part.
class ReloadTest : public ::testing::Test {
protected:
    ReloadTest() {
        logRecord::clear();
        c.write("assets/ui.json", R"({ "sprites": { "ui/dot": { "color": [1, 0, 0, 1] } } })");
        c.write("scenes/prefabs/hub.json", R"({ "name": "Hub",
            "components": [ { "type": "Target", "hits": 1 } ] })");
        c.write("scenes/Room.json", room("first", 2));
        // The catalog comes first because the scene's Probe names the sprite ui/dot, which is
        // found there.
        EXPECT_TRUE(c.scenes.loadCatalog().empty());
        EXPECT_TRUE(c.scenes.loadSceneNow("Room"));
        c.world.step(1.0 / 60);
    }

    // label goes into the JSON text as it is, so it must not contain quotes or backslashes.
    static std::string room(const std::string& label, int count) {
        return R"({ "name": "Room", "objects": [
            { "name": "P", "components": [ { "type": "Probe", "label": ")" +
               label + R"(", "count": )" + std::to_string(count) + R"(, "icon": "ui/dot" } ] },
            { "name": "Hub", "prefab": "prefabs/hub.json" } ] })";
    }

    // write takes a path relative to the folder, while reload is given the full one.
    std::filesystem::path file(const std::string& relative) const { return c.dir / relative; }

    Content c;
};

TEST_F(ReloadTest, AChangedSceneFileRebuildsTheActiveSceneAndKeptObjectsStay) {
    // Belongs to no scene file. Without keepAcrossLoads it would have no claim to outlive the
    // rebuild.
    GameObject& kept = c.world.createObject("Kept");
    c.world.keepAcrossLoads(kept);
    c.write("scenes/Room.json", room("second", 5));

    const ReloadReport r = c.scenes.reload({file("scenes/Room.json")});
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.sceneRebuilt);
    EXPECT_FALSE(r.assetsReloaded);
    EXPECT_EQ(c.scenes.activeSceneName(), "Room");
    EXPECT_EQ(c.read("/P", "Probe.label"), "second");
    EXPECT_EQ(c.read("/P", "Probe.count"), "5");
    EXPECT_NE(c.world.find("/Kept"), nullptr);
}

TEST_F(ReloadTest, AFileWithErrorsIsNotAppliedAndSaysWhere) {
    // Kept to prove by pointer that a refused file leaves the objects alone; an equal but rebuilt
    // object would fail.
    GameObject* before = c.world.find("/P");
    c.write("scenes/Room.json", R"({ "name": "Room", "objects": [
        { "name": "P", "components": [ { "type": "Probe", "count": "many" } ] } ] })");

    const ReloadReport r = c.scenes.reload({file("scenes/Room.json")});
    ASSERT_EQ(r.errors.size(), 1u);
    // The error must carry both the line and the JSON pointer of the bad value, the text "many"
    // where an int belongs.
    EXPECT_NE(r.errors[0].find("Room.json:2"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("/objects/0/components/0/count"), std::string::npos) << r.errors[0];
    EXPECT_FALSE(r.sceneRebuilt);
    EXPECT_EQ(c.world.find("/P"), before);  // the very same objects go on
    EXPECT_EQ(c.read("/P", "Probe.label"), "first");
    // The error is also logged, as the last entry, besides being returned in the report.
    EXPECT_FALSE(logRecord::entries().empty());
    EXPECT_EQ(logRecord::entries().back().level, LogLevel::Error);

    // The same holds for assets: a refused file leaves the earlier colour, red at full opacity, in
    // place.
    c.write("assets/ui.json", R"({ "sprites": { "ui/dot": { "color": "red" } } })");
    const ReloadReport bad = c.scenes.reload({file("assets/ui.json")});
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.assetsReloaded);
    EXPECT_EQ(c.scenes.assets().sprite("ui/dot")->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(ReloadTest, AChangedAssetReachesItsUsersInPlace) {
    const auto* probe = c.find("/P").getComponent<Probe>();
    // A plain pointer to the sprite as it is before the reload.
    const Sprite* held = probe->icon.get();
    c.write("assets/ui.json", R"({ "sprites": { "ui/dot": { "color": [0, 0, 1, 1] },
                                                "ui/new": { } } })");

    const ReloadReport r = c.scenes.reload({file("assets/ui.json")});
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.assetsReloaded);
    EXPECT_FALSE(r.sceneRebuilt);
    // The reload writes the new colour into the existing Sprite instead of replacing it.
    // Everything that holds the sprite sees the change, so the scene need not be rebuilt.
    EXPECT_EQ(probe->icon.get(), held);
    EXPECT_EQ(held->color, glm::vec4(0, 0, 1, 1));
    EXPECT_NE(c.scenes.assets().sprite("ui/new"), nullptr);
}

TEST_F(ReloadTest, APrefabChangeRebuildsOtherScenesDoNot) {
    c.write("scenes/prefabs/hub.json", R"({ "name": "Hub",
        "components": [ { "type": "Target", "hits": 9 } ] })");
    // The changed file is not the scene itself but a prefab it uses, which is enough for a
    // rebuild.
    EXPECT_TRUE(c.scenes.reload({file("scenes/prefabs/hub.json")}).sceneRebuilt);
    EXPECT_EQ(c.read("/Hub", "Target.hits"), "9");

    c.write("scenes/Other.json", R"({ "name": "Other", "objects": [] })");
    // Neither file concerns the active scene: one is a scene that is not running, the other no
    // content at all. Both are passed over without an error.
    const ReloadReport r = c.scenes.reload({file("scenes/Other.json"), file("notes.txt")});
    EXPECT_FALSE(r.sceneRebuilt);
    EXPECT_FALSE(r.assetsReloaded);
    EXPECT_TRUE(r.ok());
}

TEST(FileWatcher, ReportsFilesAddedChangedAndRemoved) {
    TempDir dir;
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    };
    write("scenes/A.json", "{}");
    write("scenes/notes.txt", "x");
    // The watcher notes the files present now, so the first poll is empty. The assets folder does
    // not exist yet, which must not be an error.
    FileWatcher watcher({dir / "scenes", dir / "assets"}, {".json"});
    EXPECT_TRUE(watcher.poll().empty());

    // The size goes from 2 to 3 bytes, so the change is seen even if the clock is too coarse to
    // give the two saves different times.
    write("scenes/A.json", "{ }");             // a save that changes the size
    write("assets/new.json", "{}");            // a folder that appeared
    write("scenes/notes.txt", "not watched");  // another extension
    // The result is in path order, assets before scenes, though the folders were given and the
    // files written the other way round.
    EXPECT_EQ(watcher.poll(),
              (std::vector<std::filesystem::path>{dir / "assets/new.json", dir / "scenes/A.json"}));
    // Each poll compares with the one before, so a change is reported once.
    EXPECT_TRUE(watcher.poll().empty());

    // A save of the same size shows in the modification time.
    std::filesystem::last_write_time(
        dir / "scenes/A.json",
        std::filesystem::last_write_time(dir / "scenes/A.json") + std::chrono::seconds(2));
    // A removed file is reported by its path just like a changed one, so the caller has to look
    // whether it still exists.
    std::filesystem::remove(dir / "assets/new.json");
    EXPECT_EQ(watcher.poll(),
              (std::vector<std::filesystem::path>{dir / "assets/new.json", dir / "scenes/A.json"}));
}

}  // namespace
}  // namespace ls::test
