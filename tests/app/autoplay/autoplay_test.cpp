// The autoplay bot on a fixture gameplay scene whose activities take each of its paths: a step
// zone behind a failing zone that brings up the goal, an activity that fails by itself (restart,
// then skip), one with no way to end it (given up, then skipped through the on-screen skip
// button), and a plain goal. The play-through of the real scenes and the random soak are CTest
// tests of the `lifesim` executable (CMakeLists.txt here).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/autoplay/autoplay_command.h"

namespace ls {
namespace {

const std::filesystem::path kFixtures = AUTOPLAY_FIXTURES;

AutoplayOptions fixtureOptions() {
    AutoplayOptions o;
    o.contentRoot = LIFESIM_CONTENT_ROOT;
    o.common.settingsFile = (kFixtures / "settings.json").string();
    o.sceneMaps.emplace_back("GamePlayScene 1", kFixtures / "gameplay.json");
    o.timeout = 5;
    return o;
}

struct Played {
    int exitCode = 0;
    std::vector<std::string> lines;
    std::string err;
};

Played run(const AutoplayOptions& options) {
    std::ostringstream out, err;
    Played r;
    r.exitCode = runAutoplayCommand(options, out, err);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
    r.err = err.str();
    return r;
}

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(Autoplay, PlaysEachActivityToItsOutcomeAndGoesOn) {
    AutoplayOptions o = fixtureOptions();
    o.skipAfter = 2;
    const Played r = run(o);
    EXPECT_EQ(r.exitCode, 1) << r.err;  // one activity was given up
    ASSERT_EQ(r.lines.size(), 6u) << ::testing::PrintToString(r.lines);
    EXPECT_THAT(r.lines[0], HasSubstr("seed 1"));
    // Cash: 1000 before the first write, each win pays 1000, a skip pays nothing.
    EXPECT_THAT(r.lines[1], AllOf(ContainsRegex(R"(1/4  #0 Steps +won +[0-9.]+ s  cash 2000$)")));
    EXPECT_THAT(
        r.lines[2],
        ContainsRegex(R"(2/4  #1 FailsAlone +skipped +[0-9.]+ s  cash 2000  \(2 fails\)$)"));
    EXPECT_THAT(r.lines[3],
                ContainsRegex(R"(3/4  #2 NoZones +gave up +5\.[0-9] s  cash 2000  — no outcome)"));
    EXPECT_THAT(r.lines[4], ContainsRegex(R"(4/4  #3 Plain +won +[0-9.]+ s  cash 3000$)"));
    EXPECT_THAT(r.lines[5], HasSubstr("4 of 4 activities played: 2 won, 1 skipped, 0 failed, "
                                      "1 gave up"));
}

TEST(Autoplay, NeverSkippingRestartsUntilTheTimeout) {
    AutoplayOptions o = fixtureOptions();
    o.skipAfter = 0;
    o.activities = 3;
    const Played r = run(o);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.lines.size(), 5u) << ::testing::PrintToString(r.lines);
    EXPECT_THAT(r.lines[1], HasSubstr("#0 Steps        won"));
    // Each attempt takes 0.5 s to fail plus 1 s of loading screen; the game then stands still.
    EXPECT_THAT(r.lines[2],
                ContainsRegex(R"(#1 FailsAlone +failed +5\.[0-9] s .*\([0-9]+ fails\))"));
    EXPECT_THAT(r.lines[3], HasSubstr("#2 NoZones"));
}

TEST(Autoplay, StopsAfterTheActivitiesAskedFor) {
    AutoplayOptions o = fixtureOptions();
    o.activities = 1;
    o.failOnErrorLog = true;
    const Played r = run(o);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.lines, ElementsAre(HasSubstr("playing"), HasSubstr("1/1  #0 Steps"),
                                     HasSubstr("1 of 1 activities played: 1 won"),
                                     HasSubstr("no error lines in the log")));
}

TEST(Autoplay, KeepsToTheDataDirectoryItIsGiven) {
    // Named by the process: other runs of this suite on the machine use the same temp folder.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("autoplay-data-dir-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    AutoplayOptions o = fixtureOptions();
    o.common.dataDir = dir.string();
    o.activities = 1;
    ASSERT_EQ(run(o).exitCode, 0);
    // The second run goes on from the stored progress: the next activity.
    const Played again = run(o);
    ASSERT_GE(again.lines.size(), 2u);
    EXPECT_THAT(again.lines[1], HasSubstr("#1 FailsAlone"));
    std::filesystem::remove_all(dir);
}

TEST(Autoplay, RandomPlayRunsItsFramesAndReportsThem) {
    AutoplayOptions o = fixtureOptions();
    o.random = true;
    o.frames = 600;
    o.failOnErrorLog = true;
    o.common.seed = 5;
    const Played r = run(o);
    EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(r.lines);
    ASSERT_GE(r.lines.size(), 3u);
    EXPECT_THAT(r.lines.front(), HasSubstr("random play from \"GamePlayScene 1\", seed 5"));
    EXPECT_THAT(r.lines[r.lines.size() - 2], HasSubstr("random play of 600 frames"));
    EXPECT_EQ(r.lines.back(), "autoplay: no error lines in the log");
}

TEST(Autoplay, ErrorLinesFailTheRunWhenAsked) {
    // A video ad that fails logs the game's own error line when the skip shows it.
    const std::filesystem::path settings =
        std::filesystem::path(::testing::TempDir()) /
        ("autoplay-failing-ads-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream f(settings);
        f << R"({ "firstScene": "GamePlayScene 1", "ads": { "fullscreenSeconds": 0.5,
                  "video": { "result": "failed", "initSeconds": 0.1, "readySeconds": 0.1 } } })";
    }
    AutoplayOptions o = fixtureOptions();
    o.common.settingsFile = settings.string();
    o.activities = 2;
    o.skipAfter = 1;
    o.failOnErrorLog = true;
    const Played r = run(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.lines.back(), ContainsRegex("error lines? in the log; the first: "));
    o.failOnErrorLog = false;
    EXPECT_EQ(run(o).exitCode, 0);
    std::filesystem::remove(settings);
}

TEST(Autoplay, ALevelThatLoadsAgainWhileItsStrategyPlaysIsWaitedOut) {
    // Before, the garden's strategy held its swipe across the frame that swapped the reloaded
    // scene in, and read it freed (the sanitizers stop the run there).
    AutoplayOptions o = fixtureOptions();
    o.sceneMaps = {{"GamePlayScene 1", kFixtures / "reload.json"}};
    o.activities = 1;
    o.timeout = 3;
    const Played r = run(o);
    ASSERT_GE(r.lines.size(), 2u) << r.err;
    EXPECT_THAT(r.lines[1], ContainsRegex(R"(#0 Garden +gave up)"));
}

TEST(Autoplay, AMenuSceneThatDoesNotLoadStopsTheRunWithItsError) {
    // The splash goes on to the main menu, whose file is broken: the run stops there and says
    // where the file is wrong, instead of waiting on the splash for an activity.
    AutoplayOptions o;
    o.contentRoot = LIFESIM_CONTENT_ROOT;
    o.sceneMaps.emplace_back("MainMenu", kFixtures / "broken-menu.json");
    const Played r = run(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.lines,
                ::testing::Contains(AllOf(HasSubstr("stopped: scene \"MainMenu\" not loaded: "),
                                          HasSubstr("broken-menu.json:2:"))))
        << r.err;
    EXPECT_THAT(r.lines, Not(::testing::Contains(HasSubstr("no activity came up"))));
}

TEST(Autoplay, StartErrorsExitWithTwo) {
    struct Case {
        const char* what;
        void (*change)(AutoplayOptions&);
        const char* message;
    };
    const Case cases[] = {
        {"a bad option", [](AutoplayOptions& o) { o.timeout = 0; }, "--timeout"},
        {"a settings file that is not there",
         [](AutoplayOptions& o) { o.common.settingsFile = "/nonexistent/settings.json"; },
         "/nonexistent/settings.json"},
        {"a first scene that does not load",
         [](AutoplayOptions& o) {
             o.sceneMaps = {{"GamePlayScene 1", "/nonexistent.json"}};
         },
         "cannot open the first scene \"GamePlayScene 1\""},
    };
    for (const Case& c : cases) {
        AutoplayOptions o = fixtureOptions();
        c.change(o);
        const Played r = run(o);
        EXPECT_EQ(r.exitCode, 2) << c.what;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.what;
        EXPECT_THAT(r.lines, Not(::testing::Contains(HasSubstr("won")))) << c.what;
    }
}

}  // namespace
}  // namespace ls
