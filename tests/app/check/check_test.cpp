#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/check_command.h"
#include "app/content.h"
#include "tests/support/temp_dir.h"

namespace ls::test {
namespace {

class CheckCommandTest : public ::testing::Test {
protected:
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = dir.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    int run() {
        out.str("");
        err.str("");
        return runCheckCommand(dir.path(), out, err);
    }

    TempDir dir;
    std::ostringstream out, err;
};

TEST_F(CheckCommandTest, TheLayoutCheckNamesTheSceneFileAndTheObject) {
    write("scenes/Splash.json", R"({ "objects": [ { "name": "Canvas",
        "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "Play", "components": [
            { "type": "UiRect", "anchoredPosition": [560, 0], "size": [200, 80] },
            { "type": "Image" }, { "type": "Button" } ] } ] } ] })");
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    EXPECT_EQ(run(), 0) << "the layout is looked at only when asked";
    out.str("");
    EXPECT_EQ(runCheckCommand(dir.path(), out, err, {}, true), 1);
    EXPECT_EQ(out.str().rfind("scenes/Splash.json: /Canvas/Play: is not wholly on the screen at "
                              "4:3, 16:9 (",
                              0),
              0u)
        << out.str();
}

TEST_F(CheckCommandTest, ACleanFolderGetsAOneLineSummary) {
    write("scenes/Splash.json",
          R"({ "objects": [ { "name": "A", "children": [ { "name": "B" } ] } ] })");
    write("assets/a.json", R"({ "audio": { "x": { "length": 1 } } })");
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(out.str(),
              "checked 1 scene file and 1 asset file (2 objects, 0 components): no problems\n");
}

TEST_F(CheckCommandTest, EveryProblemIsListedAndCounted) {
    write("scenes/Menu.json",
          "{ \"objects\": [\n  { \"name\": \"A\", \"components\": [ { \"type\": \"NoSuchClass\" } "
          "] },\n  { \"tag\": 1 } ] }");
    write("scenes/Broken.json", "{ \"objects\": [ }");
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out.str(),
              "config/settings.json: firstScene: no scene file scenes/Splash.json\n"
              "scenes/Broken.json:1: /objects/0: syntax error while parsing value - unexpected "
              "'}'; expected '[', '{', or a literal\n"
              "scenes/Menu.json:2: /objects/0/components/0/type: unknown type \"NoSuchClass\"\n"
              "scenes/Menu.json:3: /objects/1: missing key \"name\"\n"
              "scenes/Menu.json:3: /objects/1/tag: expected a tag, found 1\n"
              "5 problems in 2 scene files and 0 asset files\n");
}

// A clip track or a layer mask naming a part the animator's object does not have: the data's
// place, once however many characters play it, and the first object it is missing below.
TEST_F(CheckCommandTest, PartsThatClipsAndMasksNameMustBeBelowTheAnimator) {
    write("assets/a.json", R"({
  "clips": { "wave": { "length": 1, "tracks": [
      { "part": "Body/Arm", "position": [[0, 1, 0, 0]] },
      { "part": "Body/Tail", "position": [[0, 1, 0, 0]] } ] } },
  "animators": { "c": { "parameters": { "Go": "trigger" }, "layers": [
      { "name": "Base", "entry": "Wave", "states": { "Wave": { "clip": "wave" } } },
      { "name": "Upper", "mask": ["Body/Arm", "Body/Wing"], "states": { "Up": { "clip": "wave" } } } ] } } })");
    const std::string character =
        R"("components": [ { "type": "Animator", "controller": "c" } ],
           "children": [ { "name": "Body", "children": [ { "name": "Arm" }, { "name": "Tail" } ] } ])";
    write("scenes/Splash.json", R"({ "objects": [
  { "name": "Ann", )" + character + R"( },
  { "name": "Bob", "components": [ { "type": "Animator", "controller": "c" } ],
    "children": [ { "name": "Body", "children": [ { "name": "Arm" } ] } ] },
  { "name": "Cid", "components": [ { "type": "Animator", "controller": "c" } ] } ] })");
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out.str(),
              "assets/a.json:3: /clips/wave/tracks/0/part: no part \"Body/Arm\" below /Cid in "
              "scenes/Splash.json\n"
              "assets/a.json:4: /clips/wave/tracks/1/part: no part \"Body/Tail\" below /Bob in "
              "scenes/Splash.json (and below 1 more animator)\n"
              "assets/a.json:7: /animators/c/layers/1/mask/0: no part \"Body/Arm\" below /Cid in "
              "scenes/Splash.json\n"
              "assets/a.json:7: /animators/c/layers/1/mask/1: no part \"Body/Wing\" below /Ann in "
              "scenes/Splash.json (and below 2 more animators)\n"
              "4 problems in 1 scene file and 1 asset file\n");
}

TEST_F(CheckCommandTest, AFolderWithNothingToCheckOrAnAssetFileForAFolderIsOneProblem) {
    struct Row {
        std::function<void()> make;
        std::string expected;
    };
    const Row rows[] = {
        {[&] { std::filesystem::create_directories(dir / "scenes"); },
         "scenes: no scene files here\n1 problem in 0 scene files and 0 asset files\n"},
        {[&] {
             write("scenes/Splash.json",
                   R"({ "objects": [ { "name": "A", "components": [
                          { "type": "Image", "sprite": "ui/a" }, { "type": "Image", "sprite": "ui/b" } ] } ] })");
             write("assets", "not a folder");
         },
         "assets: is a file; the asset catalog is a folder of .json files\n"
         "1 problem in 0 scene files and 0 asset files\n"},
    };
    for (const Row& r : rows) {
        std::filesystem::remove_all(dir.path() / "scenes");
        std::filesystem::remove_all(dir.path() / "assets");
        r.make();
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(out.str(), r.expected);
    }
}

TEST_F(CheckCommandTest, ASettingsFileGivenForTheRunIsCheckedToo) {
    write("scenes/Splash.json", R"({ "objects": [] })");
    write("run.json", R"({"screen": {"width": 1e999}})");
    EXPECT_EQ(runCheckCommand(dir.path(), out, err, dir / "run.json"), 1);
    EXPECT_EQ(out.str(), (dir / "run.json").string() +
                             ":1:26: number overflow parsing '1e999'\n"
                             "1 problem in 1 scene file and 0 asset files\n");
}

TEST_F(CheckCommandTest, AMissingFolderIsAProblem) {
    EXPECT_EQ(runCheckCommand(dir.path() / "none", out, err), 1);
    EXPECT_NE(err.str().find("is not a folder"), std::string::npos);
}

TEST(ContentRoot, ComesFromTheOptionThenTheEnvironmentThenTheSourceTree) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    EXPECT_EQ(findContentRoot(dir.path().string()).path, dir.path());
    ContentRootChoice bad = findContentRoot((dir.path() / "scenes").string());
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("--content: "), std::string::npos);
    setenv("LIFESIM_CONTENT_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(findContentRoot("").path, dir.path());
    unsetenv("LIFESIM_CONTENT_DIR");
    ContentRootChoice tree = findContentRoot("");
    ASSERT_TRUE(tree.ok()) << tree.error;
    EXPECT_TRUE(std::filesystem::is_directory(tree.path / "scenes"));
}

}  // namespace
}  // namespace ls::test
