/*
 * Plays a short cutscene built in code, frame by frame, and checks what the player does to the
 * scene around it. TimelineWorld builds a scene with the player, a probe that the signals call
 * through the registry, and objects for the tracks to show, hide and move. The tests play
 * cutscene(), as it is or altered, step the world and compare the recorded hits, the stop count
 * and the objects' states. Playing has to start before the stepping helpers run, as their loops
 * end once nothing plays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/media/timeline.h"

namespace ls {
namespace {

// What the signals call: records the argument of every hit.
class SignalProbe : public Component {
public:
    std::vector<int> hits;
    void hit(int n) { hits.push_back(n); }
};

// The target is a path in the scene and the call joins a registered type name and operation, so
// both must match what TimelineWorld sets up.
nlohmann::json hitCall(int n, const char* target = "/Receiver") {
    return nlohmann::json::array({{{"target", target}, {"call", "SignalProbe.Hit"}, {"arg", n}}});
}

// A 2-second cutscene: signals at 0.5, 1.0, 1.95 and at the very end; props shown 0.5..1.0 and
// 0.5..2.0; a mover from x 0 to x 10 over the first second.
AssetRef<TimelineAsset> cutscene() {
    auto t = std::make_shared<TimelineAsset>();
    t->name = "cs/test";
    t->duration = 2.0;
    for (auto [time, n] : {std::pair{0.5, 1}, {1.0, 2}, {1.95, 3}, {2.0, 4}})
        t->signals.push_back({time, hitCall(n), "assets/cs.json:" + std::to_string(n), "", {}});
    t->activation = {{"/Short", 0.5, 1.0, {}}, {"/Long", 0.5, 2.0, {}}};
    t->moves = {{"/Mover", 0.0, 1.0, {0, 0, 0}, {10, 0, 0}, {}}};
    return t;
}

struct TimelineWorld {
    Registry registry;  // outlives the world that refers to it
    World world;
    SceneManager& scenes = world.addSystem<SceneManager>(world, registry, "/nonexistent");
    // Members initialise in the order they are declared, so the world and this scene must stand
    // above the references taken from them.
    std::unique_ptr<Scene> building = world.newScene("cut");
    TimelinePlayer& player = building->createRoot("Director").addComponent<TimelinePlayer>();
    SignalProbe& probe = building->createRoot("Receiver").addComponent<SignalProbe>();
    GameObject& shortProp = building->createRoot("Short");
    GameObject& longProp = building->createRoot("Long");
    GameObject& mover = building->createRoot("Mover");
    int stops = 0;

    TimelineWorld() {
        registry.add<SignalProbe>("SignalProbe").op("Hit", &SignalProbe::hit);
        player.stopped.addListener([this] { ++stops; });
        // Only the ownership goes to the world: the scene object stays where it is, so the
        // references above remain usable.
        world.setActiveSceneNow(std::move(building));
    }
    // Gives up after 600 frames, 10 s at 60 frames a second, so a player that does not stop fails
    // the test instead of hanging it.
    void stepUntilStopped() {
        for (int i = 0; i < 600 && player.isPlaying(); ++i) world.step();
    }
    // Frames until the playhead reaches `t`.
    void stepTo(double t) {
        while (player.isPlaying() && player.time() < t) world.step();
    }
};

TEST(Timeline, PlayingThroughRaisesEverySignalOnceInOrderAndStopsAtTheEnd) {
    TimelineWorld w;
    w.player.play(cutscene());
    EXPECT_TRUE(w.player.isPlaying());
    EXPECT_DOUBLE_EQ(w.player.duration(), 2.0);
    w.stepUntilStopped();
    EXPECT_EQ(w.probe.hits, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(w.player.isPlaying());
    EXPECT_EQ(w.player.time(), 0.0);
    EXPECT_EQ(w.stops, 1);
    EXPECT_EQ(w.player.asset->name, "cs/test");  // the asset last played
}

TEST(Timeline, SkippingToNearTheEndJumpsOverSignalsButStillRaisesTheLastOnes) {
    TimelineWorld w;
    w.player.play(cutscene());
    for (int i = 0; i < 10; ++i) w.world.step();
    // Ten frames bring the playhead to about 0.17 s; the jump to 1.9 s passes 0.5 and 1.0 silently
    // and leaves 1.95 and 2.0 to be played.
    w.player.setTime(w.player.duration() - 0.1);
    w.stepUntilStopped();
    EXPECT_EQ(w.probe.hits, (std::vector<int>{3, 4}));
    EXPECT_EQ(w.stops, 1);
}

TEST(Timeline, ActivationTracksShowObjectsOnlyInsideTheirSpanAndMovesFollowTheLine) {
    TimelineWorld w;
    w.player.play(cutscene());
    EXPECT_FALSE(w.shortProp.activeSelf());  // applied at once when playing starts
    w.stepTo(0.25);
    EXPECT_FALSE(w.longProp.activeSelf());
    EXPECT_NEAR(w.mover.transform().position().x, w.player.time() * 10.0, 1e-4);
    w.stepTo(0.75);
    EXPECT_TRUE(w.shortProp.activeSelf());
    EXPECT_TRUE(w.longProp.activeSelf());
    w.stepTo(1.5);
    EXPECT_FALSE(w.shortProp.activeSelf());
    EXPECT_TRUE(w.longProp.activeSelf());
    EXPECT_EQ(w.mover.transform().position().x, 10.0f);  // ends exactly at its end point
    w.stepUntilStopped();
    EXPECT_TRUE(w.longProp.activeSelf());  // left as the timeline last put it
    EXPECT_FALSE(w.shortProp.activeSelf());
}

TEST(Timeline, ALoopingTimelineRaisesItsSignalsAgainEachTime) {
    TimelineWorld w;
    w.player.wrapMode = TimelineWrap::Loop;
    w.player.play(cutscene());
    // One round of 2 s and 0.6 s of the next: signal 1 at 0.5 has come again, signal 2 at 1.0 has
    // not.
    for (int i = 0; i < 156; ++i) w.world.step();  // 2.6 s
    EXPECT_TRUE(w.player.isPlaying());
    EXPECT_EQ(w.probe.hits, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_EQ(w.stops, 0);
}

TEST(Timeline, ACallThatCannotBeBoundIsAnErrorNamingTheSignalAndTheRestPlays) {
    TimelineWorld w;
    auto t = cutscene();
    t->signals[1].calls = hitCall(2, "/Nobody");
    t->signals[1].where = "assets/cs.json:17";
    logRecord::clear();
    w.player.play(t);
    // Taken before any frame runs, so the error has to come from play() itself.
    const auto entries = logRecord::entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const LogEntry& e) {
        return e.level == LogLevel::Error && e.text.find("assets/cs.json:17") != std::string::npos;
    }));
    w.stepUntilStopped();
    EXPECT_EQ(w.probe.hits, (std::vector<int>{1, 3, 4}));
}

TEST(Timeline, ATrackThatHidesThePlayersOwnObjectStopsItCleanly) {
    TimelineWorld w;
    auto t = cutscene();
    // The player's own object is hidden at 0.25 s, ahead of the first signal at 0.5 s.
    t->activation.insert(t->activation.begin(), {"/Director", 0.0, 0.25, {}});
    w.player.stopped.addListener([&] { w.player.play(); });  // refused: the player is hidden
    w.player.play(t);
    w.stepUntilStopped();
    EXPECT_FALSE(w.player.gameObject().activeSelf());
    EXPECT_FALSE(w.player.isPlaying());
    EXPECT_EQ(w.stops, 1);
    EXPECT_TRUE(w.probe.hits.empty());  // stopped before the first signal
}

}  // namespace
}  // namespace ls
