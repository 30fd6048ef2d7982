// Record to scenario: a playthrough driven by synthetic input (pointer presses on the menu, the
// joystick held, the pause button tapped) is recorded, written as a scenario, and replayed by the
// scenario command, whose closing `expect` lines must all hold: the replay reaches the state the
// playthrough reached.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenario/scenario_command.h"
#include "desktop/recorder.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/joystick.h"
#include "platform/services/services.h"
#include "platform/ui/event_system.h"
#include "runtime/runtime.h"
#include "tests/support/temp_dir.h"

namespace ls {
namespace {

using ::testing::HasSubstr;

class RecordTest : public ::testing::Test {
protected:
    RecordTest() {
        RuntimeConfig config;
        config.contentRoot = LIFESIM_SOURCE_DIR;
        config.dataDir = dir / "data";
        config.seed = 7;
        config.openLogFile = false;
        EXPECT_TRUE(loadRunSettings(config.settings, config.contentRoot, {}).empty());
        auto opened = Runtime::open(std::move(config));
        EXPECT_TRUE(opened) << opened.error();
        rt = std::move(*opened);
        rt->services().prefs.setInt("Activity", 0);

        RecordingStart start;
        start.seed = 7;
        start.prefs = rt->services().prefs.entries();
        start.scene = "MainMenu";
        recorder.emplace(std::move(start));
        rt->events().watchQueue([this](EventSystem::Phase phase, glm::vec2 at, int id) {
            if (phase == EventSystem::Phase::Down) recorder->pointerDown(at, id);
            if (phase == EventSystem::Phase::Move) recorder->pointerMove(at, id);
            if (phase == EventSystem::Phase::Up) recorder->pointerUp(at, id);
        });
        EXPECT_TRUE(rt->scenes().loadSceneNow("MainMenu"));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            recorder->beforeFrame(rt->world());
            rt->step();
            recorder->afterFrame(rt->world());
        }
    }
    glm::vec2 centreOf(std::string_view path) const {
        GameObject* o = rt->world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o != nullptr ? EventSystem::screenPositionOf(*o) : glm::vec2(0);
    }
    // Runs the recording through `lifesim scenario`; returns its report.
    std::string replay(const std::string& text) const {
        const std::filesystem::path file = dir / "recorded.scenario";
        std::ofstream(file) << text;
        std::ostringstream out, err;
        CommonOptions common;
        common.dataDir = (dir / "replay").string();
        EXPECT_EQ(runScenarioCommand({file.string()}, common, out, err), 0)
            << out.str() << err.str();
        return out.str();
    }

    test::TempDir dir;
    std::unique_ptr<Runtime> rt;
    std::optional<Recorder> recorder;
};

TEST_F(RecordTest, APlaythroughReplaysToTheSameEndState) {
    frames(20);
    // A press and a release over three frames on Play, then the gameplay scene loads.
    const glm::vec2 play = centreOf("/Canvas/PlayButton");
    rt->events().queuePointerDown(play);
    frames(3);
    rt->events().queuePointerMove(play + glm::vec2(2, 0));
    rt->events().queuePointerUp(play + glm::vec2(2, 0));
    frames(1);
    for (int i = 0; i < 600 && rt->scenes().activeSceneName() != "GamePlayScene 1"; ++i) frames(1);
    ASSERT_EQ(rt->scenes().activeSceneName(), "GamePlayScene 1");
    // The level opens with a cutscene; the controls come when it is over.
    for (int i = 0; i < 3600 && Joystick::findActive(rt->world()) == nullptr; ++i) frames(1);
    // The stick held forward for a second, then let go.
    Joystick* stick = Joystick::findActive(rt->world());
    ASSERT_NE(stick, nullptr);
    const glm::vec3 before = rt->world().find("/Player")->transform().position();
    stick->setInput({0.0f, 1.0f});
    frames(60);
    stick->setInput({0.0f, 0.0f});
    frames(5);
    EXPECT_GT(glm::distance(rt->world().find("/Player")->transform().position(), before), 0.5f);
    // A tap on pause: the pause panel comes up a second later.
    const glm::vec2 pause = centreOf("/Canvas/HUD/PauseButton");
    rt->events().queuePointerDown(pause);
    rt->events().queuePointerUp(pause);
    frames(90);
    ASSERT_TRUE(rt->world().find("/Canvas/PausePanel")->activeInHierarchy());

    const std::string text = recorder->scenario(
        endStateOf(rt->world(), rt->scenes(), rt->registry(), rt->services().prefs));
    EXPECT_THAT(text, HasSubstr("seed 7\n"));
    EXPECT_THAT(text, HasSubstr("pref \"Activity\" int 0\n"));
    EXPECT_THAT(text, HasSubstr("start \"MainMenu\"\n"));
    EXPECT_THAT(text, HasSubstr("stick \"/Canvas/HUD/Controls\" 0 1\n"));
    EXPECT_THAT(text, HasSubstr(fmt::format("tap {} {}\n", pause.x, pause.y)));
    EXPECT_THAT(text, HasSubstr("expect scene \"GamePlayScene 1\"\n"));
    EXPECT_THAT(text, HasSubstr("expect active \"/Canvas/PausePanel\"\n"));

    if (const char* keep = std::getenv("LIFESIM_KEEP_RECORDING")) std::ofstream(keep) << text;
    const std::string report = replay(text);
    EXPECT_THAT(report, ::testing::EndsWith(" passed, 0 failed\n")) << text;
}

}  // namespace
}  // namespace ls
