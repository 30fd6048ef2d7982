// The scenario command end to end: scenario files run through runScenarioCommand, checking the
// report's lines and the exit code; and the runner on a Runtime for what a scene file cannot set
// up (immediate-mode buttons, probes, the device's opened addresses).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scenario/parser.h"
#include "app/scenario/runner.h"
#include "app/scenario/scenario_command.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/sdk/sdks.h"
#include "platform/services/services.h"
#include "platform/ui/gui.h"
#include "runtime/runtime.h"

namespace ls::scenario {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kFixtures = LIFESIM_SCENARIO_FIXTURES;

// A folder of scenario files for one test, removed afterwards.
class ScenarioFiles {
public:
    ScenarioFiles() {
        // mkdtemp fills in the six X's in the buffer it is given, so the pattern has to be a
        // writable string. Each object so gets a folder of its own, and tests running at once do
        // not share one.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lifesim-runner-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~ScenarioFiles() { std::filesystem::remove_all(dir_); }

    // Writes a scenario; "FIXTURES" in the text names the fixture folder.
    std::string write(const std::string& name, std::string text) {
        // Searches from the start again after each replacement, until none is left; 8 is the
        // length of FIXTURES. The fixture path must not contain that word itself, or the loop
        // would not end.
        for (std::size_t at; (at = text.find("FIXTURES")) != std::string::npos;)
            text.replace(at, 8, kFixtures.string());
        const std::filesystem::path file = dir_ / name;
        std::ofstream(file) << text;
        return file.string();
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

struct CommandRun {
    int exitCode = 0;
    std::vector<std::string> lines;  // the report
    std::string errors;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line break and gives no extra empty line for the last one, so the lists
    // below match the report line for line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

CommandRun runCommand(const std::vector<std::string>& files) {
    std::ostringstream out, err;
    CommandRun run;
    // The exit codes seen below are 0 when the steps hold, 1 when a step fails and 2 when a file
    // cannot be read. Failed steps and the count go to `out`, unreadable files to `err`.
    run.exitCode = runScenarioCommand(files, CommonOptions{}, out, err);
    run.lines = linesOf(out.str());
    run.errors = err.str();
    return run;
}

TEST(ScenarioCommand, ReportsEachFailedStepAndTheCount) {
    ScenarioFiles files;
    const std::string f = files.write("fail.scenario", R"(# every line here but two fails
start FIXTURES/widgets.json
expect text /Canvas/Label == "nope"
expect active /Canvas/Ok
until active /Canvas/Hidden within 0.1
click /Canvas/Locked
click /Canvas/Hidden
click /Canvas/Shield/Behind
click /Canvas/Nowhere
expect not exists /Canvas/Ok
expect pref Cash >= 10
expect active @Slider/Knob
expect text /Canvas/Label == "ready"
)");
    const CommandRun run = runCommand({f});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "");
    const std::string p = f + ":";
    EXPECT_THAT(
        run.lines,
        ::testing::ElementsAre(
            p + "3: expect text /Canvas/Label == \"nope\" — expected text == \"nope\", found "
                "\"ready\"",
            p + "5: until active /Canvas/Hidden within 0.1 — expected active, found inactive",
            p + "6: click /Canvas/Locked — expected a click on /Canvas/Locked, found its button is "
                "not interactable",
            p + "7: click /Canvas/Hidden — expected a click on /Canvas/Hidden, found not active in "
                "hierarchy",
            p + "8: click /Canvas/Shield/Behind — expected a click on /Canvas/Shield/Behind, found "
                "a canvas group above it blocks pointer rays (blocksRaycasts off)",
            p + "9: click /Canvas/Nowhere — expected a button to click, found no object "
                "/Canvas/Nowhere",
            p + "10: expect not exists /Canvas/Ok — expected not an object, found /Canvas/Ok",
            p + "11: expect pref Cash >= 10 — expected Cash >= 10, found 0",
            p + "12: expect active @Slider/Knob — expected active, found no object Knob under "
                "/Canvas/Volume",
            "2 passed, 9 failed"));
}

TEST(ScenarioCommand, TapLandsOnTheTopmostElementWhereClickReachesTheButton) {
    ScenarioFiles files;
    const std::string f = files.write("tap.scenario", R"(start FIXTURES/cover.json
expect reachable /Canvas/Under/Caption
tap /Canvas/Under/Caption
expect text /Canvas/Label == "under"
call /Canvas/Label Text.text "ready"
tap /Canvas/Open
expect not reachable /Canvas/Under
tap /Canvas/Under
tap 640 360
expect text /Canvas/Label == "ready"
click /Canvas/Under
expect text /Canvas/Label == "under"
tap /Canvas/Label
tap /Canvas/Cover/Nothing
)");
    const CommandRun run = runCommand({f});
    const std::string p = f + ":";
    EXPECT_THAT(run.lines,
                ::testing::ElementsAre(
                    p + "8: tap /Canvas/Under — expected a tap on /Canvas/Under, found covered by "
                        "/Canvas/Cover",
                    p + "13: tap /Canvas/Label — expected a tap on /Canvas/Label, found nothing "
                        "under its centre catches pointer rays",
                    p + "14: tap /Canvas/Cover/Nothing — expected an object to tap, found no "
                        "object /Canvas/Cover/Nothing",
                    "9 passed, 3 failed"));
}

TEST(ScenarioCommand, AFailingUntilReportsWhatItLastFound) {
    ScenarioFiles files;
    // The condition cannot hold in time, so the step runs to its limit. Game time moves by the
    // fixed 0.05 s, which makes the last reading exact and independent of the machine's speed.
    const std::string f = files.write("until.scenario", R"(frame 0.05
start FIXTURES/widgets.json
until field /Sound AudioSource.time >= 5 within 0.5
)");
    const CommandRun run = runCommand({f});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 2u);
    // Ten frames of 0.05 s: the clock it last read, not the one it first saw.
    EXPECT_EQ(run.lines[0], f + ":3: until field /Sound AudioSource.time >= 5 within 0.5 — "
                                "expected AudioSource.time >= 5, found 0.5");
    EXPECT_EQ(run.lines[1], "0 passed, 1 failed");
}

TEST(ScenarioCommand, AFailedStartStopsTheScenario) {
    ScenarioFiles files;
    const std::string f =
        files.write("start.scenario", "start \"No Such Scene\"\nexpect scene \"x\"\n");
    const CommandRun run = runCommand({f});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(
        run.lines,
        ::testing::ElementsAre(
            f + ":1: start \"No Such Scene\" — expected the scene to load, found scene \"No Such "
                "Scene\" not loaded: no scene file scenes/No Such Scene.json",
            "0 passed, 1 failed"));
}

// A scene the game asks for mid-run that cannot load: the step during which it failed fails
// with why (the game itself stays where it was); a later step is not blamed for it again.
TEST(ScenarioCommand, AStepDuringWhichASceneFailsToLoadFailsWithWhy) {
    ScenarioFiles files;
    files.write("splash.json", R"({ "name": "Splash", "objects": [
        { "name": "Boot", "components": [ { "type": "Splash", "loading": "/Loading", "slider": "/Bar" } ] },
        { "name": "Loading", "active": false },
        { "name": "Bar", "components": [ { "type": "Slider" } ] } ] })");
    files.write("broken.json", R"({ "name": "MainMenu", "objects": [ { "name": "X",
        "components": [ { "type": "NoSuchType" } ] } ] })");
    const std::string f = files.write("load.scenario", R"(map "MainMenu" broken.json
start splash.json
wait 1
until scene "MainMenu" within 3
expect scene "Splash"
)");
    const CommandRun run = runCommand({f});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 3u) << ::testing::PrintToString(run.lines);
    EXPECT_THAT(run.lines[0], HasSubstr(":4: until scene \"MainMenu\" within 3 — expected the "
                                        "scene to load, found scene \"MainMenu\" not loaded: "));
    EXPECT_THAT(run.lines[0], HasSubstr("broken.json:2"));
    EXPECT_THAT(run.lines[1], HasSubstr(":4: until scene \"MainMenu\" within 3 — expected scene"));
    EXPECT_EQ(run.lines.back(), "1 passed, 2 failed");
}

TEST(ScenarioCommand, AScenarioThatCannotBeReadExitsWithTwo) {
    struct Case {
        std::string text;
        std::string error;  // after "FILE:"
    };
    // The first rows are wrong as text or name a scene file that is not there. The later ones read
    // well but name a class, field or operation that does not exist, and those are refused before
    // the run as well, so a misspelt name does not pass for a failed step.
    const Case cases[] = {
        {"start FIXTURES/widgets.json\nexpect active \"/Canvas",
         "2: unterminated quote opened at column 15"},
        {"start FIXTURES/widgets.json\n\nfly /Canvas", "3: unknown step `fly`"},
        {"start FIXTURES/widgets.json\nframes many",
         "2: the number of frames must be an integer in 0..100000000, found many"},
        {"start FIXTURES/missing.json", "1: scene file not found: "},
        {"start FIXTURES/widgets.json\nexpect active @NoSuchClass",
         "2: unknown class NoSuchClass in @NoSuchClass"},
        {"start FIXTURES/widgets.json\nexpect active @Button.nothing",
         "2: Button has no field nothing (in @Button.nothing)"},
        {"start FIXTURES/widgets.json\ncall /Canvas Text.Shout", "2: Text has no operation Shout"},
        {"start FIXTURES/widgets.json\nexpect field /Canvas Slider.colour == 1",
         "2: Slider has no field or readable state colour"},
    };
    for (const Case& c : cases) {
        ScenarioFiles files;
        const std::string f = files.write("bad.scenario", c.text);
        const CommandRun run = runCommand({f});
        EXPECT_EQ(run.exitCode, 2) << c.text;
        EXPECT_THAT(run.errors, HasSubstr(f + ":" + c.error)) << c.text;
        EXPECT_THAT(run.lines, ::testing::ElementsAre("0 passed, 0 failed"));
    }
}

TEST(ScenarioCommand, OtherFilesStillRunBesideAnUnreadableOne) {
    ScenarioFiles files;
    const std::string good =
        files.write("good.scenario", "start FIXTURES/widgets.json\nexpect active /Canvas/Ok\n");
    const std::string missing =
        (std::filesystem::temp_directory_path() / "no-such.scenario").string();
    // The missing file comes first, so the good one counts only if the command goes on after it.
    // The exit code is still 2: an unreadable file outranks the steps that passed.
    const CommandRun run = runCommand({missing, good});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, missing + ": cannot open the scenario file\n");
    EXPECT_THAT(run.lines, ::testing::ElementsAre("1 passed, 0 failed"));
}

TEST(ScenarioCommand, EachScenarioStartsWithFreshPreferences) {
    ScenarioFiles files;
    const std::string first = files.write(
        "a.scenario", "pref Cash int 5\nstart FIXTURES/widgets.json\nexpect pref Cash == 5\n");
    // Cash is 5 in the first file's run; were it carried over, `Cash == 0` would fail here. The
    // count covers both files: one pass from the first, two from this one.
    const std::string second = files.write(
        "b.scenario",
        "start FIXTURES/widgets.json\nexpect pref Cash == 0\nexpect pref Cash == \"\"\n");
    const CommandRun run = runCommand({first, second});
    EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    EXPECT_THAT(run.lines, ::testing::ElementsAre("3 passed, 0 failed"));
}

TEST(ScenarioCommand, EachCaseRunsFreshAndAFailureNamesItsRow) {
    ScenarioFiles files;
    // Row 2 finds Cash unset: the first row's preset is not kept in its data folder.
    const std::string f = files.write("cases.scenario", R"(cases KEY CASH
      Cash 5
      Gold 0
      Gold 1
end
pref {KEY} int 5
start FIXTURES/widgets.json
expect pref Cash == {CASH}
)");
    const CommandRun run = runCommand({f});
    EXPECT_EQ(run.exitCode, 1);
    // The first two rows pass: Cash is preset to 5 and read as 5, then Gold is preset and Cash,
    // unset, is read as 0. The third expects 1 from the same unset key and fails. The line given
    // is that of the `expect`, 8; the row's own line, 4, is in the brackets.
    EXPECT_THAT(run.lines,
                ::testing::ElementsAre(f + ":8: expect pref Cash == 1 — expected Cash == 1, found "
                                           "0 (case line 4: KEY=Gold CASH=1)",
                                       "2 passed, 1 failed"));
}

TEST(ScenarioCommand, AStepNeedingAMissingPartSaysItIsNotAvailable) {
    // Runs the runner on a runtime whose ad and analytics probes are left empty.
    ScenarioFiles files;
    const std::string f = files.write("probe.scenario", R"(start FIXTURES/widgets.json
expect event "GamePlay0"
expect banner TL shown
until ad none within 1
ad close
expect active /Canvas/Ok
)");
    ReadResult read = readScript(f);
    ASSERT_FALSE(read.error);
    RuntimeConfig config;
    config.contentRoot = LIFESIM_CONTENT_ROOT;
    config.dataDir = files.dir() / "data";
    Result<std::unique_ptr<Runtime>> rt = Runtime::open(config);
    ASSERT_TRUE(rt) << rt.error();
    (*rt)->probes() = GameProbes{};
    std::ostringstream out;
    // runSteps writes the failed steps only. The count line comes from the command, so it is
    // absent here and the totals are read from the Tally.
    const Tally t = runSteps(read.runs.at(0), **rt, out);
    EXPECT_EQ(t.passed, 1);
    EXPECT_EQ(t.failed, 4);
    EXPECT_THAT(
        linesOf(out.str()),
        ::testing::ElementsAre(
            f + ":2: expect event \"GamePlay0\" — not available in this build: analytics events",
            f + ":3: expect banner TL shown — not available in this build: banners",
            f + ":4: until ad none within 1 — not available in this build: full-screen ads",
            f + ":5: ad close — not available in this build: full-screen ads"));
}

// A component that draws one immediate-mode button and counts its presses.
class GuiDrawer : public Component {
public:
    int presses = 0;
    void onGui() override {
        if (gui::button({10, 10, 200, 40}, "Play again")) ++presses;
    }
};

// Runs `text` (its first step a start) on a runtime; `afterStart` sets up what scene files cannot.
class RunnerTest : public ::testing::Test {
protected:
    // Runs the script in two parts on one runtime, with `afterStart` between them, when the scene
    // is loaded but no other step has run. The text needs at least one step, as the split below
    // takes the first one off.
    Tally run(const std::string& text, const std::function<void(Runtime&)>& afterStart = {}) {
        const std::string f = files_.write("t.scenario", text);
        ReadResult read = readScript(f);
        EXPECT_FALSE(read.error) << (read.error ? read.error->reason : "");
        RuntimeConfig config;
        config.contentRoot = LIFESIM_CONTENT_ROOT;
        config.dataDir = files_.dir() / "data";
        // The runtime is opened here and not by the command, so the script's seed and frame time
        // have to be handed over by hand. Without a `seed` line it is 1, which keeps runs alike.
        config.seed = read.runs.at(0).seed.value_or(1);
        config.frameTime = read.runs.at(0).frameTime;
        Result<std::unique_ptr<Runtime>> opened = Runtime::open(config);
        EXPECT_TRUE(opened) << opened.error();
        runtime_ = std::move(*opened);
        Script first = read.runs.at(0), rest = read.runs.at(0);
        first.steps.resize(1);
        rest.steps.erase(rest.steps.begin());
        out_.str("");
        Tally t = runSteps(first, *runtime_, out_);
        if (afterStart) afterStart(*runtime_);
        const Tally r = runSteps(rest, *runtime_, out_);
        t.passed += r.passed;
        t.failed += r.failed;
        prefix_ = f + ":";
        return t;
    }
    std::vector<std::string> report() const { return linesOf(out_.str()); }

    // Declared before the runtime and so destroyed after it: the folder with the runtime's data is
    // not removed while it is still in use.
    ScenarioFiles files_;
    // Kept after run returns, so that tests can look at the world the steps left behind and at
    // components they added to it.
    std::unique_ptr<Runtime> runtime_;
    std::ostringstream out_;
    std::string prefix_;
};

TEST_F(RunnerTest, GuiPressesTheButtonWithThatLabel) {
    GuiDrawer* drawer = nullptr;
    const Tally t =
        run("start FIXTURES/widgets.json\ngui \"Play again\"\ngui \"Quit\"\n", [&](Runtime& rt) {
            drawer = &rt.world().createObject("Drawer").addComponent<GuiDrawer>();
            rt.step();  // one pass, so the button has been drawn
        });
    EXPECT_EQ(drawer->presses, 1);
    EXPECT_EQ(t.failed, 1);
    EXPECT_THAT(report(),
                ::testing::ElementsAre(prefix_ + "3: gui \"Quit\" — expected a GUI button "
                                                 "\"Quit\", found the GUI buttons \"Play again\""));
}

// An immediate-mode button drawn over a canvas button takes the player's press first: a tap there
// presses it, not the button under it, and that button is not reachable.
class GuiOverOk : public Component {
public:
    int presses = 0;
    void onGui() override {
        if (gui::button({180, 330, 120, 60}, "Over")) ++presses;  // over /Canvas/Ok
    }
};

TEST_F(RunnerTest, AGuiButtonOverAnElementTakesTheTapAndHidesItFromReach) {
    GuiOverOk* drawer = nullptr;
    // The steps after `start` run with the button already drawn. The `tap` fails because
    // /Canvas/Ok was not what it hit, yet the press itself is delivered, as `presses` shows. The
    // label is still `ready`, so the canvas button under it got nothing; that `expect` is the one
    // pass.
    const Tally t = run(R"(start FIXTURES/widgets.json
expect reachable /Canvas/Ok
tap /Canvas/Ok
expect text /Canvas/Label == "ready"
)",
                        [&](Runtime& rt) {
                            drawer = &rt.world().createObject("Drawer").addComponent<GuiOverOk>();
                            rt.step();
                        });
    EXPECT_EQ(drawer->presses, 1);
    EXPECT_EQ(t.passed, 1);
    EXPECT_THAT(report(),
                ::testing::ElementsAre(
                    prefix_ + "2: expect reachable /Canvas/Ok — expected reachable by a tap, found "
                              "the GUI button \"Over\" over it",
                    prefix_ + "3: tap /Canvas/Ok — expected a tap on /Canvas/Ok, found the GUI "
                              "button \"Over\" over it"));
}

TEST_F(RunnerTest, EventConditionsReadTheAnalyticsProbe) {
    const Tally t = run(R"(start FIXTURES/widgets.json
expect event "LevelStart"
expect events "GamePlay0" "LevelComplete0"
expect count event "LevelStart" == 2
expect not event "Quit"
expect events "LevelComplete0" "GamePlay0"
expect count event "Quit" > 0
)",
                        [](Runtime& rt) {
                            rt.probes().loggedEvents = [] {
                                return std::vector<std::string>{"LevelStart", "GamePlay0",
                                                                "LevelStart", "LevelComplete0"};
                            };
                        });
    EXPECT_EQ(t.passed, 4);
    EXPECT_THAT(
        report(),
        ::testing::ElementsAre(
            prefix_ +
                "6: expect events \"LevelComplete0\" \"GamePlay0\" — expected events "
                "\"LevelComplete0\" \"GamePlay0\", found no \"GamePlay0\" after \"LevelComplete0\" "
                "(4 events, the last \"LevelComplete0\")",
            prefix_ + "7: expect count event \"Quit\" > 0 — expected count of event \"Quit\" > 0, "
                      "found 0"));
}

// Shows an interstitial once it has loaded, as the game's ad code would.
class ShowWhenLoaded : public Component {
public:
    sdk::InterstitialHandle ad;
    void update() override {
        // The handle is empty until the test sets it and again after the show, so update calls
        // `show` once.
        if (ad && ad->isLoaded()) {
            ad->show();
            ad.reset();
        }
    }
};

TEST_F(RunnerTest, AdAndEventStepsReachTheSdkStandIns) {
    // Declared out here so the ads are still held while the remaining steps run, after the
    // callback has returned.
    sdk::BannerHandle banner;
    sdk::InterstitialHandle interstitial;
    const Tally t = run(R"(setting ads.banner.loadSeconds 0.5
setting ads.banner.fill 1
setting ads.interstitial.loadSeconds 0.5
setting ads.interstitial.fill 1
start FIXTURES/widgets.json
expect banner TL hidden
expect ad none
until banner TL shown within 2
expect banner BR hidden
expect events "Opened" "Closed"
expect count event "Opened" == 1
ad close
until ad showing within 2
ad skip
ad close
expect ad none
ad close
)",
                        [&](Runtime& rt) {
                            sdk::Sdks& sdks = sdk::sdks();
                            banner = sdks.display().createBanner("unit", sdk::kStandardBanner,
                                                                 sdk::AdPosition::TopLeft);
                            banner->loadAd({});
                            interstitial = sdks.display().createInterstitial("unit");
                            interstitial->loadAd({});
                            rt.world().createObject("Shower").addComponent<ShowWhenLoaded>().ad =
                                interstitial;
                            sdks.analytics().logEvent("Opened");
                            sdks.analytics().logEvent("Closed");
                        });
    EXPECT_EQ(t.passed, 8) << ::testing::PrintToString(report());
    EXPECT_THAT(
        report(),
        ::testing::ElementsAre(
            prefix_ + "12: ad close — expected an ad to close, found no full-screen ad is showing",
            prefix_ +
                "14: ad skip — expected an ad to skip, found the ad showing is an interstitial, "
                "which can only be closed",
            prefix_ +
                "17: ad close — expected an ad to close, found no full-screen ad is showing"));
}

TEST_F(RunnerTest, UrlSeedAndPlaceReachTheServicesAndTransforms) {
    // The seed is passed on by `run` through the config and read back from the random service in
    // the callback. The address is opened there too, and `expect url` looks for what the device
    // was asked to open.
    const Tally t = run(R"(seed 42
start FIXTURES/widgets.json
expect url "https://example.org/more"
place /Canvas at /Spot
expect not url "https://example.org/other"
)",
                        [](Runtime& rt) {
                            rt.services().device.openURL("https://example.org/more");
                            EXPECT_EQ(rt.services().random.currentSeed(), 42u);
                        });
    EXPECT_EQ(t.failed, 0) << ::testing::PrintToString(report());
    const Transform& placed = runtime_->world().find("/Canvas")->transform();
    EXPECT_NEAR(placed.position().x, 3.0f, 1e-5);
    EXPECT_NEAR(placed.position().z, 4.0f, 1e-5);
    EXPECT_NEAR(placed.eulerAngles().y, 90.0f, 1e-3);
}

TEST_F(RunnerTest, WalkSteersTheCharacterThroughTheJoystick) {
    const Tally t = run(R"(start FIXTURES/walk.json
walk /Player to /Goal within 10
expect active /Player
walk /Player to /Far within 1
walk @ThirdPersonCharacter to /Goal/Near
)");
    EXPECT_EQ(t.passed, 3) << ::testing::PrintToString(report());
    ASSERT_EQ(report().size(), 1u);
    EXPECT_THAT(report()[0],
                HasSubstr(prefix_ + "4: walk /Player to /Far within 1 — expected /Player "
                                    "within 0.2 of /Far, found it "));
    const glm::vec3 at = runtime_->world().find("/Player")->transform().position();
    const glm::vec3 near = runtime_->world().find("/Goal/Near")->transform().position();
    // The distance leaves out y, so the height is checked on its own: steering must not lift the
    // character off 0.
    EXPECT_LE(glm::length(glm::vec2(at.x - near.x, at.z - near.z)), 0.2f);
    EXPECT_EQ(at.y, 0.0f);
}

// The car turns round and heads for the target through the stick; `drive` only steers, so it
// counts as neither passed nor failed, and a thing without a VehicleController fails it.
TEST_F(RunnerTest, DriveSteersAVehicleAtItsTargetThroughTheJoystick) {
    const Tally t = run(R"(start FIXTURES/drive.json
drive /Car at /Target for 5
drive /Post at /Target for 1
)");
    EXPECT_EQ(t.passed, 0);
    EXPECT_EQ(t.failed, 1);
    EXPECT_THAT(report(), ::testing::ElementsAre(
                              HasSubstr("expected a VehicleController, found /Post has none")));
    const glm::vec3 at = runtime_->world().find("/Car")->transform().position();
    // The target is at x 12, z -10, hence the plus sign. The root of 12² + 10² is 15.6, the
    // distance from the origin; the car need not arrive, only come within 5 in its five seconds.
    EXPECT_LT(glm::length(glm::vec2(at.x - 12.0f, at.z + 10.0f)), 5.0f);  // from 15.6 away
}

// The stick is switched off after the scene loads and before the walk. The step must then say so,
// because it drives the character through the joystick and does not move it directly.
TEST_F(RunnerTest, WalkFailsWithoutAnActiveJoystick) {
    const Tally t = run("start FIXTURES/walk.json\nwalk /Player to /Goal within 1\n",
                        [](Runtime& rt) { rt.world().find("/Canvas/Controls")->setActive(false); });
    EXPECT_EQ(t.failed, 1);
    EXPECT_THAT(report(), ::testing::ElementsAre(prefix_ + "2: walk /Player to /Goal within 1 — "
                                                           "expected /Player within 0.2 of /Goal, "
                                                           "found no active Joystick"));
}

}  // namespace
}  // namespace ls::scenario
