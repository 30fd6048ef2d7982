/*
 * Plays a cutscene read from JSON and checks its camera, rotation and animator tracks during
 * normal play, after jumps forward and back, with smooth keys, after a reload and with a key that
 * does not fit. Cutscene reads the assets, links the clips, builds the scene and starts playing,
 * so a test only has to step to a time and look at the objects. Expected values follow from the
 * key times in kAssets, so a change there has to be carried into the tests. The last test plays
 * nothing: it writes content files with mistakes in them and compares the errors the content check
 * reports.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/animation_reader.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/media/animation_system.h"
#include "platform/media/register.h"
#include "platform/media/timeline.h"
#include "tests/platform/data/content.h"

namespace ls {
namespace {

// A walker's controller, and a 4-second cutscene: the camera glides from (0, 2, -10), aimed at
// the walker, to (10, 2, -10), aimed at a point, narrowing from 60 to 30 degrees over the first 2
// seconds; the walker turns a quarter from 1 s to 3 s and walks, waves, stops, sits and levels
// up; a second character only waves at 1 s. Signals at 1 s and 3.9 s.
const char* kAssets = R"({
  "clips": { "still": { "length": 1, "loop": true, "tracks": [] },
             "bow": { "length": 0.5, "tracks": [] } },
  "animators": { "walker": {
      "parameters": { "Walk": "bool", "Wave": "trigger", "Level": "int", "Speed": "float" },
      "layers": [ { "name": "Base", "entry": "Idle",
          "states": { "Idle": { "clip": "still" }, "Walk": { "clip": "still" },
                      "Sit": { "clip": "still" }, "Bow": { "clip": "bow" } },
          "transitions": [ { "from": "Idle", "to": "Walk", "when": ["Walk"], "fade": 0 },
                           { "from": "Walk", "to": "Idle", "when": ["!Walk"], "fade": 0 },
                           { "from": "any", "to": "Bow", "when": ["Wave"], "fade": 0 },
                           { "from": "Bow", "to": "Idle", "onEnd": true, "fade": 0 } ] } ] } },
  "timelines": { "cs": { "duration": 4,
      "cameras": [ { "object": "/Cam", "keys": [
          { "time": 0, "position": [0, 2, -10], "lookAt": "/Walker", "fieldOfView": 60 },
          { "time": 2, "position": [10, 2, -10], "lookAt": [0, 1, 0], "fieldOfView": 30 } ] } ],
      "rotations": [ { "object": "/Walker", "keys": [ [1, 0, 0, 0], [3, 0, 90, 0] ] } ],
      "animators": [
          { "object": "/Walker", "keys": [ { "time": 0.5, "set": "Walk", "value": true },
                                           { "time": 1, "set": "Wave" },
                                           { "time": 2, "set": "Walk", "value": false },
                                           { "time": 2.5, "play": "Sit" },
                                           { "time": 3, "set": "Level", "value": 2 } ] },
          { "object": "/Waver", "keys": [ { "time": 1, "set": "Wave" } ] } ],
      "signals": [ { "time": 1, "calls": [ { "target": "/Receiver", "call": "Counter.Hit", "arg": 1 } ] },
                   { "time": 3.9, "calls": [ { "target": "/Receiver", "call": "Counter.Hit", "arg": 2 } ] } ] } }
})";

class Counter : public Component {
public:
    std::vector<int> hits;
    void hit(int n) { hits.push_back(n); }
};

// Declaration order matters here: the registry and the assets are declared before the world and so
// outlive it, and the scene is made before the references to its objects and components.
struct Cutscene {
    Registry registry;
    SourceFile file{"assets/cs.json", kAssets};
    AssetSet assets;
    World world;
    SceneManager& scenes = world.addSystem<SceneManager>(world, registry, "/nonexistent");
    AnimationSystem& animation = world.addSystem<AnimationSystem>();
    std::unique_ptr<Scene> building = world.newScene("cut");
    TimelinePlayer& player = building->createRoot("Director").addComponent<TimelinePlayer>();
    Counter& counter = building->createRoot("Receiver").addComponent<Counter>();
    GameObject& cam = building->createRoot("Cam");
    Camera& camera = cam.addComponent<Camera>();
    LookAt& look = cam.addComponent<LookAt>();
    GameObject& walker = building->createRoot("Walker");
    Animator& walk = walker.addComponent<Animator>();
    Animator& wave = building->createRoot("Waver").addComponent<Animator>();

    Cutscene() {
        // Registered before the assets are read, because the read is given the registry and the
        // signals in kAssets name Counter.Hit.
        registry.add<Counter>("Counter").op("Hit", &Counter::hit);
        ErrorSink errors(false);
        assets.read(file, "", file.doc(), errors, &registry);
        linkAnimatorClips(assets, nullptr, errors);
        // A mistake in kAssets fails the test here with its own text, which is easier to trace
        // than a wrong pose later on.
        for (const DataError& e : errors.errors()) ADD_FAILURE() << e.text();
        // The camera's first key looks at the walker, so this position enters the expected aim:
        // the tests use (0, 0, 5) as the starting point of the look.
        walker.transform().setPosition({0, 0, 5});
        walk.setController(assets.animators.at("walker"));
        wave.setController(assets.animators.at("walker"));
        // Gives the camera an aim of its own, so that the tests can see the timeline switch this
        // component off while it plays and on again afterwards.
        look.target = &walker;
        world.setActiveSceneNow(std::move(building));
        // The scene is active and both animators have their controllers by now, so the tracks find
        // what they name.
        player.play(assets.timelines.at("cs"));
    }
    // The isPlaying() check also ends the loop when the timeline runs out before `t`. The player's
    // time goes back to 0 when it stops, so a loop on the time alone would not end.
    void stepTo(double t) {
        while (player.isPlaying() && player.time() < t) world.step();
    }
    // glm takes this angle from an arcsine, so it covers only -90 to 90 degrees and a wider turn
    // would fold back. The quarter turns used here just fit.
    float yaw() const { return glm::degrees(glm::eulerAngles(walker.transform().rotation()).y); }
    // Where the camera looks, as a unit direction.
    glm::vec3 aim() const { return cam.transform().forward(); }
};

// The two points must differ, as a zero vector has no direction to normalise.
glm::vec3 towards(glm::vec3 from, glm::vec3 to) {
    return glm::normalize(to - from);
}

TEST(TimelineTracks, CameraRotationAndAnimatorKeysPlayAsThePlayheadPasses) {
    Cutscene c;
    EXPECT_FALSE(c.look.enabled());  // the camera track owns the aim while it plays
    c.stepTo(0.6);
    EXPECT_EQ(c.walk.currentState(), "Walk");
    EXPECT_FLOAT_EQ(c.yaw(), 0.0f);  // before its first key the walker is left as it was
    const double t = c.player.time();
    const glm::vec3 at = c.cam.transform().position();
    // The glide covers 10 units in 2 s, so x is 5 t; the view narrows by 30 degrees in the same
    // time, 15 a second. At 0.6 s that gives x 3 and 51 degrees.
    EXPECT_NEAR(at.x, 5.0 * t, 1e-3);
    EXPECT_NEAR(c.camera.fieldOfView, 60.0 - 15.0 * t, 1e-3);
    // Aimed between the walker (followed) and the point of the next key.
    const glm::vec3 mid =
        glm::mix(glm::vec3(0, 0, 5), glm::vec3(0, 1, 0), static_cast<float>(t / 2));
    // A dot product of unit vectors above 0.9999 means the two directions are less than about 0.8
    // degrees apart.
    EXPECT_GT(glm::dot(c.aim(), towards(at, mid)), 0.9999f);
    c.stepTo(1.1);
    EXPECT_EQ(c.walk.triggerCount("Wave"), 1);
    // The wave at 1 s leads from any state to Bow, whose clip lasts 0.5 s, so at 1.1 s the walker
    // is still in it.
    EXPECT_EQ(c.walk.currentState(), "Bow");
    c.stepTo(2.0);
    // Halfway from 1 s to 3 s is half of 90 degrees. The playhead may be up to a frame past 2 s,
    // which at 45 degrees a second is 0.75 degrees, hence the wide tolerance.
    EXPECT_NEAR(c.yaw(), 45.0f, 1.0f);
    c.stepTo(2.6);
    // Sit was entered by a "play" key, not by a transition, and only a new wave leads out of it.
    EXPECT_EQ(c.walk.currentState(), "Sit");
    EXPECT_EQ(c.cam.transform().position(), glm::vec3(10, 2, -10));  // held at its last key
    EXPECT_FLOAT_EQ(c.camera.fieldOfView, 30.0f);
    while (c.player.isPlaying()) c.world.step();
    EXPECT_EQ(c.counter.hits, (std::vector<int>{1, 2}));
    EXPECT_NEAR(c.yaw(), 90.0f, 1e-3f);
    EXPECT_EQ(c.walk.getInteger("Level"), 2);
    EXPECT_EQ(c.wave.triggerCount("Wave"), 1);
    EXPECT_TRUE(c.look.enabled());  // given back when playing stops
}

TEST(TimelineTracks, ASkipShowsTheLastKeysAtOnceWithoutSignalsOrRepeatedTriggers) {
    Cutscene c;
    c.stepTo(0.1);
    // Lands at 3.85 s, after the last key of each track but before the signal at 3.9 s, so the
    // signal at 1 s is skipped and the other is still to come.
    c.player.setTime(3.9 - 0.05);
    // Everything is as at the new time before another frame runs.
    EXPECT_EQ(c.cam.transform().position(), glm::vec3(10, 2, -10));
    EXPECT_FLOAT_EQ(c.camera.fieldOfView, 30.0f);
    EXPECT_GT(glm::dot(c.aim(), towards({10, 2, -10}, {0, 1, 0})), 0.9999f);
    EXPECT_NEAR(c.yaw(), 90.0f, 1e-3f);
    EXPECT_EQ(c.walk.currentState(), "Sit");
    // Walk is set to true at 0.5 s and to false at 2 s; after the jump the later key counts.
    EXPECT_FALSE(c.walk.getBool("Walk"));
    EXPECT_EQ(c.walk.getInteger("Level"), 2);
    // The walker's wave was in the middle of its keys: over. The waver's is its last word.
    EXPECT_EQ(c.walk.triggerCount("Wave"), 0);
    EXPECT_EQ(c.wave.triggerCount("Wave"), 1);
    EXPECT_TRUE(c.counter.hits.empty());
    // Still short of 3.9 s, so signal 2 is raised by playing on, not lost in the jump.
    c.player.setTime(3.9 - 0.02);  // a second jump repeats nothing
    while (c.player.isPlaying()) c.world.step();
    EXPECT_EQ(c.wave.triggerCount("Wave"), 1);
    EXPECT_EQ(c.counter.hits, (std::vector<int>{2}));
    EXPECT_EQ(c.walk.currentState(), "Sit");
}

TEST(TimelineTracks, JumpingBackPutsTheEarlierKeysBackAndTheLaterOnesPlayAgain) {
    Cutscene c;
    c.stepTo(3.2);
    // An assertion, because the count of 2 further down only means a second wave if there was
    // exactly one before the jump.
    ASSERT_EQ(c.walk.triggerCount("Wave"), 1);
    c.player.setTime(0.7);
    // At 3.2 s Walk was already false again; at 0.7 s the last key passed is the one at 0.5 s,
    // which sets it to true.
    EXPECT_TRUE(c.walk.getBool("Walk"));
    EXPECT_FLOAT_EQ(c.cam.transform().position().x, 3.5f);
    c.stepTo(1.1);
    // The jump back itself triggers nothing; the second wave comes from passing 1 s again.
    EXPECT_EQ(c.walk.triggerCount("Wave"), 2);
    EXPECT_EQ(c.walk.currentState(), "Bow");
}

// A live reload writes a timeline's new data into the same asset while a cutscene plays it: the
// cutscene plays on as it began (its tracks read the data they were bound to, never the freed
// old keys); the next play plays the new data.
TEST(TimelineTracks, ATimelineReloadedInPlaceWhilePlayingPlaysOnAsItBegan) {
    Cutscene c;
    c.stepTo(1.5);
    const AssetRef<TimelineAsset> shared = c.assets.timelines.at("cs");
    // The edits are made on a copy and then assigned into the shared object, so the player's
    // pointer stays the same while the data behind it changes.
    TimelineAsset fresh = *shared;
    fresh.rotations[0].keys.back().value = glm::quat(glm::radians(glm::vec3(0, -90, 0)));
    fresh.cameras[0].keys.pop_back();
    // Drops the walker's key that sets Level, so finding Level at 2 later proves that the old keys
    // were still playing.
    fresh.animators[0].keys.resize(1);
    *shared = std::move(fresh);
    c.stepTo(3.5);
    EXPECT_NEAR(c.yaw(), 90.0f, 0.5f);
    EXPECT_EQ(c.walk.getInteger("Level"), 2);
    // Beyond the 4 s duration, so this runs until the timeline stops. The play() after it names no
    // asset and starts the same one again, now with the new keys.
    c.stepTo(5.0);
    c.player.play();
    c.stepTo(3.5);
    EXPECT_NEAR(c.yaw(), -90.0f, 0.5f);
}

TEST(TimelineTracks, SmoothKeysEaseInAndOut) {
    Cutscene c;
    // A copy, so the asset in the set keeps its own interpolation.
    auto t = std::make_shared<TimelineAsset>(*c.assets.timelines.at("cs"));
    t->rotations[0].interpolation = ClipInterpolation::Smooth;
    t->cameras[0].interpolation = ClipInterpolation::Smooth;
    c.player.play(t);
    c.player.setTime(1.5);  // a quarter of the turn's span, and three quarters of the glide
    // Smooth easing is 3u² - 2u³. The turn runs from 1 s to 3 s, so 1.5 s is u = 0.25 and gives
    // 0.1875 - 0.03125 = 0.15625. The glide runs from 0 to 2 s, so u = 0.75 and gives 1.6875 -
    // 0.84375 = 0.84375.
    EXPECT_NEAR(c.yaw(), 90.0f * 0.15625f, 1e-3f);
    EXPECT_NEAR(c.cam.transform().position().x, 10.0f * 0.84375f, 1e-4f);
    EXPECT_NEAR(c.camera.fieldOfView, 60.0f - 30.0f * 0.84375f, 1e-3f);
}

TEST(TimelineTracks, AKeyTheAnimatorCannotTakeWarnsAndTheRestPlays) {
    Cutscene c;
    auto t = std::make_shared<TimelineAsset>(*c.assets.timelines.at("cs"));
    // Renames the walker's first key, the one at 0.5 s that sets Walk, to a parameter the
    // controller does not have.
    t->animators[0].keys[0].name = "Jog";
    logRecord::clear();
    c.player.play(t);
    c.stepTo(1.1);
    // A named constant because count() is given its address.
    const LogLevel warning = LogLevel::Warning;
    EXPECT_EQ(logRecord::count("/Director (TimelinePlayer): timeline \"cs\": \"/Walker\": "
                               "controller \"walker\" has no parameter \"Jog\"",
                               &warning),
              1u);
    EXPECT_EQ(c.walk.triggerCount("Wave"), 1);
}

// lifesim check: the objects tracks name, and what camera and animator tracks ask of them.
TEST(TimelineTracks, CheckFindsTracksTheirObjectsCannotTake) {
    test::Content c;
    registerMedia(c.registry);
    c.write("assets/cast.json", R"({
  "clips": { "still": { "length": 1, "tracks": [] } },
  "animators": { "walker": { "parameters": { "Walk": "bool", "Wave": "trigger", "Speed": "float" },
      "layers": [ { "name": "Base", "entry": "Idle", "states": { "Idle": { "clip": "still" } } } ] } },
  "timelines": { "cs": { "duration": 2,
      "rotations": [ { "object": "/Walkr", "keys": [ [0, 0, 0, 0] ] } ],
      "cameras": [ { "object": "/Cam", "keys": [ { "time": 0, "position": [0, 1, 0],
          "lookAt": "/Walkr" } ] },
                   { "object": "/Walker", "keys": [ { "time": 0, "position": [0, 1, 0], "lookAt": "/Cam" } ] } ],
      "animators": [ { "object": "/Walker", "keys": [
          { "time": 0, "set": "Walk", "value": true },
          { "time": 0, "set": "Jog", "value": true },
          { "time": 0, "set": "Wave", "value": true },
          { "time": 0, "set": "Speed" },
          { "time": 1, "play": "Sit" },
          { "time": 1, "play": "Idle", "layer": 1 } ] },
        { "object": "/Cam", "keys": [ { "time": 0, "set": "Walk", "value": true } ] } ] } }
})");
    // Gives the paths something to match: "/Cam" has a Camera but no Animator, "/Walker" the
    // reverse, and "/Walkr" is in no scene.
    c.write("scenes/Game.json", R"({ "objects": [
  { "name": "Cam", "components": [ { "type": "Camera" } ] },
  { "name": "Walker", "components": [ { "type": "Animator", "controller": "walker" } ] } ] })");
    const CheckReport report = checkContent(c.registry, c.dir.path());
    std::vector<std::string> texts;
    for (const DataError& e : report.errors) texts.push_back(e.text());
    const std::string at = "assets/cast.json:";
    // Compares the whole list, so an extra error, a missing one or a different order fails too.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  at + "6: /timelines/cs/rotations/0/object: timeline \"cs\": no object at "
                       "\"/Walkr\" in any scene",
                  at + "8: /timelines/cs/cameras/0/keys/0/lookAt: timeline \"cs\": no object "
                       "at \"/Walkr\" in any scene",
                  at + "9: /timelines/cs/cameras/1/object: timeline \"cs\": \"/Walker\" has "
                       "no Camera",
                  at + "12: /timelines/cs/animators/0/keys/1/set: timeline \"cs\": "
                       "controller \"walker\" has no parameter \"Jog\"",
                  at + "13: /timelines/cs/animators/0/keys/2/set: timeline \"cs\": "
                       "parameter \"Wave\" of controller \"walker\" takes no value (it is "
                       "a trigger)",
                  at + "14: /timelines/cs/animators/0/keys/3/set: timeline \"cs\": "
                       "parameter \"Speed\" of controller \"walker\" needs a number as "
                       "\"value\"",
                  at + "15: /timelines/cs/animators/0/keys/4/play: timeline \"cs\": "
                       "controller \"walker\" has no state \"Sit\" in layer 0",
                  at + "16: /timelines/cs/animators/0/keys/5/play: timeline \"cs\": "
                       "controller \"walker\" has no layer 1",
                  at + "17: /timelines/cs/animators/1/object: timeline \"cs\": \"/Cam\" has "
                       "no Animator",
              }));
}

}  // namespace
}  // namespace ls
