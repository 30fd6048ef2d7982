#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/core/motion_source.h"
#include "platform/core/world.h"
#include "platform/data/animation_reader.h"
#include "platform/media/animation_system.h"
#include "platform/media/animator.h"
#include "platform/media/clip_sampling.h"

namespace ls {
namespace {

// Clips that put a part at a fixed x (so blends read as plain numbers), one that ends, and a
// controller over them with every kind of condition.
const char* kAssets = R"({
  "clips": {
    "at0": { "length": 1, "loop": true, "tracks": [ { "part": "Body/Arm", "position": [[0, 0, 0, 0]] } ] },
    "at1": { "length": 1, "loop": true, "tracks": [ { "part": "Body/Arm", "position": [[0, 1, 0, 0]] } ] },
    "hop": { "length": 0.5, "tracks": [ { "part": "Body/Arm", "position": [[0, 2, 0, 0]] } ] },
    "upper": { "length": 1, "loop": true, "tracks": [
        { "part": "Body/Arm", "position": [[0, 4, 0, 0]] },
        { "part": "Body/Leg", "position": [[0, 4, 0, 0]] } ] }
  },
  "animators": {
    "c": {
      "parameters": { "Go": "trigger", "Run": "bool", "Speed": "float", "Level": "int" },
      "layers": [
        { "name": "Base", "entry": "Idle",
          "states": { "Idle": { "clip": "at0" }, "Walk": { "clip": "at1", "speedParameter": "Speed" },
                      "Fast": { "clip": "at1" }, "Hop": { "clip": "hop" }, "Two": { "clip": "at1" },
                      "Pace": { "clip": "at1", "speed": 0.5, "speedParameter": "Speed", "speedRange": [0.25, 1] } },
          "transitions": [
            { "from": "any", "to": "Hop", "when": ["Go"], "fade": 0 },
            { "from": "Hop", "to": "Idle", "onEnd": true, "fade": 0 },
            { "from": "Idle", "to": "Walk", "when": ["Speed > 0.5"], "fade": 0.5 },
            { "from": "Walk", "to": "Idle", "when": ["Speed < 0.1"], "fade": 0 },
            { "from": ["Idle", "Walk"], "to": "Fast", "when": ["Run", "Speed > 0.5"], "fade": 0 },
            { "from": "Fast", "to": "Idle", "when": ["!Run"], "fade": 0 },
            { "from": "Idle", "to": "Two", "when": ["Level == 2"], "fade": 0 } ] },
        { "name": "Upper", "mask": ["Body/Arm"], "weight": 0.5, "states": { "Up": { "clip": "upper" } } }
      ]
    },
    "other": { "parameters": { "Go": "trigger" },
               "layers": [ { "name": "Base", "entry": "B", "states": { "A": { "clip": "at0" }, "B": { "clip": "at1" } } } ] },
    "params": { "parameters": { "Go": "trigger" }, "layers": 2 }
  }
})";

struct Rig {
    SourceFile file{"test.json", kAssets};
    AssetSet assets;
    World world;
    std::unique_ptr<Scene> scene = world.newScene("rig");
    GameObject& root = scene->createRoot("Char");
    GameObject& body = root.createChild("Body");
    GameObject& arm = body.createChild("Arm");
    GameObject& leg = body.createChild("Leg");
    Animator& animator = root.addComponent<Animator>();

    Rig() {
        ErrorSink errors(false);
        assets.read(file, "", file.doc(), errors);
        linkAnimatorClips(assets, nullptr, errors);
        for (const DataError& e : errors.errors()) ADD_FAILURE() << e.text();
        leg.transform().setLocalPosition({9, 0, 0});
        animator.setController(assets.animators.at("c"));
        animator.setLayerWeight(1, 0.0f);  // the upper layer only where a case asks for it
        world.setActiveSceneNow(std::move(scene));
    }
    float armX() const { return arm.transform().localPosition().x; }
};

struct Case {
    const char* what;
    void (*set)(Animator&);
    const char* state;  // after one evaluation
};

const Case kCases[] = {
    {"stays at entry with nothing set", [](Animator&) {}, "Idle"},
    {"float above the bound", [](Animator& a) { a.setFloat("Speed", 0.6f); }, "Walk"},
    {"float at the bound is not above it", [](Animator& a) { a.setFloat("Speed", 0.5f); }, "Idle"},
    {"int equals", [](Animator& a) { a.setInteger("Level", 2); }, "Two"},
    {"int differs", [](Animator& a) { a.setInteger("Level", 3); }, "Idle"},
    {"all conditions hold, first listed wins",
     [](Animator& a) {
         a.setBool("Run", true);
         a.setFloat("Speed", 0.6f);
     },
     "Walk"},
    {"bool alone is not enough", [](Animator& a) { a.setBool("Run", true); }, "Idle"},
    {"trigger from any state", [](Animator& a) { a.setTrigger("Go"); }, "Hop"},
};

TEST(AnimatorStates, TransitionsFollowTheirConditions) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Rig r;
        c.set(r.animator);
        r.animator.evaluate(0.01f);
        EXPECT_EQ(r.animator.currentState(), c.state);
    }
}

TEST(AnimatorStates, ATriggerIsConsumedByTheTransitionItFires) {
    Rig r;
    Animator& a = r.animator;
    a.setTrigger("Go");
    a.evaluate(0.1f);
    EXPECT_EQ(a.currentState(), "Hop");
    EXPECT_FALSE(a.getBool("Go"));
    EXPECT_EQ(a.triggerCount("Go"), 1);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);  // entered at the end of that frame
    a.evaluate(0.1f);  // not fired again: Hop goes on instead of starting over
    EXPECT_NEAR(a.normalizedTime(), 0.2f, 1e-5);
    // The one-shot state leaves when its clip has played to the end (0.5 s).
    a.evaluate(0.35f);
    EXPECT_EQ(a.currentState(), "Hop");
    a.evaluate(0.06f);
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST(AnimatorStates, AnyStateDoesNotRestartTheStateItLeadsTo) {
    Rig r;
    r.animator.play("Hop");
    r.animator.evaluate(0.2f);
    r.animator.setTrigger("Go");
    r.animator.evaluate(0.1f);
    EXPECT_EQ(r.animator.currentState(), "Hop");
    EXPECT_NEAR(r.animator.normalizedTime(), 0.6f, 1e-5);
    EXPECT_TRUE(r.animator.getBool("Go"));  // no transition took it
}

TEST(AnimatorStates, ACrossFadeBlendsTheTwoStatesOverItsTime) {
    Rig r;
    Animator& a = r.animator;
    a.evaluate(0.1f);
    EXPECT_FLOAT_EQ(r.armX(), 0.0f);
    a.setFloat("Speed", 1.0f);
    a.evaluate(0.1f);  // a 0.5 s fade from Idle (x 0) to Walk (x 1) begins
    EXPECT_TRUE(a.isInTransition());
    EXPECT_NEAR(r.armX(), 0.0f, 1e-5);
    a.evaluate(0.2f);
    EXPECT_NEAR(r.armX(), 0.4f, 1e-5);
    a.evaluate(0.2f);
    EXPECT_NEAR(r.armX(), 0.8f, 1e-5);
    a.evaluate(0.1f);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_NEAR(r.armX(), 1.0f, 1e-5);
    // The speed parameter scales the state's time.
    a.setFloat("Speed", 2.0f);
    const float before = a.normalizedTime();
    a.evaluate(0.1f);
    EXPECT_NEAR(a.normalizedTime() - before, 0.2f, 1e-5);
}

// A cycle paced by the walker's speed (0.5 cycles per unit here) keeps to it within its range: a
// walker barely moving still steps, one pushed along fast does not spin its legs.
TEST(AnimatorStates, ASpeedRangeBoundsWhatTheParameterMakesOfTheSpeed) {
    const struct {
        float speed, cyclesPerSecond;
    } cases[] = {{0.0f, 0.25f}, {0.4f, 0.25f}, {1.0f, 0.5f},
                 {1.6f, 0.8f},  {2.0f, 1.0f},  {6.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Rig r;
        Animator& a = r.animator;
        a.play("Pace");
        a.setFloat("Speed", c.speed);
        a.evaluate(0.1f);
        EXPECT_EQ(a.currentState(), "Pace");
        EXPECT_NEAR(a.normalizedTime(), c.cyclesPerSecond * 0.1f, 1e-5);
    }
}

TEST(AnimatorStates, AMaskedLayerBlendsOverTheBaseOnItsPartsOnly) {
    Rig r;
    r.animator.setLayerWeight(1, 0.5f);
    r.animator.evaluate(0.1f);
    EXPECT_NEAR(r.armX(), 2.0f, 1e-5);  // halfway from the base's 0 to the layer's 4
    EXPECT_NEAR(r.leg.transform().localPosition().x, 9.0f, 1e-5);  // outside the mask: rest
    r.animator.setLayerWeight(1, 0.0f);
    r.animator.evaluate(0.1f);
    EXPECT_NEAR(r.armX(), 0.0f, 1e-5);
}

TEST(AnimatorStates, ASwapStartsTheNewControllerAtItsEntryState) {
    Rig r;
    r.animator.play("Fast");
    r.animator.setController(r.assets.animators.at("other"));
    EXPECT_EQ(r.animator.currentState(), "B");
    r.animator.evaluate(0.1f);
    EXPECT_FLOAT_EQ(r.armX(), 1.0f);
    r.animator.play("A", 0, 0.5f);
    EXPECT_EQ(r.animator.currentState(), "A");
    EXPECT_FLOAT_EQ(r.animator.normalizedTime(), 0.5f);
}

// A live reload writes a controller's new data into the same asset. One with other layers and
// states than the animator bound starts afresh at its entry (its old state indices would not
// fit); one of the same shape plays on.
TEST(AnimatorStates, AControllerReloadedInPlaceWithOtherStatesStartsAtItsEntry) {
    Rig r;
    r.animator.evaluate(0.1f);
    ASSERT_EQ(r.animator.currentState(), "Idle");
    const AssetRef<AnimatorController> shared = r.assets.animators.at("c");
    const AnimatorController before = *shared;
    *shared = *r.assets.animators.at("other");  // one layer, two states, entry B
    EXPECT_EQ(r.animator.currentState(1), "");
    r.animator.evaluate(0.1f);
    EXPECT_EQ(r.animator.currentState(), "B");
    EXPECT_EQ(r.animator.layerCount(), 1);
    r.animator.play("A");
    EXPECT_EQ(r.animator.currentState(), "A");
    *shared = before;
    r.animator.play("Walk");
    EXPECT_EQ(r.animator.currentState(), "Walk");
}

// A live reload reads the clips again too: the states of a controller of the same shape get new
// clips and the old ones lose their owners. The animator plays the new ones (and never the
// freed old ones), each part moving from the rest pose it had.
TEST(AnimatorStates, AControllerReloadedInPlaceWithNewClipsPlaysThem) {
    Rig r;
    r.animator.evaluate(0.1f);
    ASSERT_EQ(r.animator.currentState(), "Idle");
    EXPECT_FLOAT_EQ(r.armX(), 0.0f);
    const AssetRef<AnimatorController> shared = r.assets.animators.at("c");
    AnimatorController fresh = *shared;
    auto moved = std::make_shared<AnimationClip>(*r.assets.clips.at("at0"));
    moved->tracks[0].position[0].value.x = 3.0f;
    for (AnimatorLayerDef& layer : fresh.layerDefs) {
        for (AnimatorStateDef& state : layer.states) {
            if (state.clip == "at0") state.clipAsset = moved;
        }
    }
    r.assets.clips.erase("at0");
    r.assets.animators.erase("other");  // its state A plays at0 too
    *shared = std::move(fresh);
    r.animator.evaluate(0.1f);
    EXPECT_EQ(r.animator.currentState(), "Idle");
    EXPECT_FLOAT_EQ(r.armX(), 3.0f);
    EXPECT_FLOAT_EQ(r.leg.transform().localPosition().x, 9.0f);
}

TEST(AnimatorStates, AControllerOfParametersOnlyKeepsItsTriggersSet) {
    Rig r;
    r.animator.setController(r.assets.animators.at("params"));
    r.animator.setTrigger("Go");
    r.animator.evaluate(0.1f);
    EXPECT_TRUE(r.animator.getBool("Go"));
    EXPECT_EQ(r.animator.currentState(), "");
    EXPECT_EQ(r.animator.layerCount(), 2);
}

TEST(AnimatorStates, AMissingPartWarnsOnceAndKeepsThePose) {
    Rig r;
    r.animator.evaluate(0.1f);
    r.arm.transform().setLocalPosition({7, 0, 0});
    logRecord::clear();
    r.world.destroy(r.leg);
    r.animator.setLayerWeight(1, 1.0f);
    for (int i = 0; i < 3; ++i) r.animator.evaluate(0.1f);
    EXPECT_EQ(logRecord::count("/Char (Animator): a part it moves was destroyed; the pose stays "
                               "as it is"),
              1u);
    EXPECT_FLOAT_EQ(r.armX(), 7.0f);
    r.animator.setTrigger("Go");
    r.animator.evaluate(0.1f);
    EXPECT_EQ(r.animator.currentState(), "Hop");  // the states still run
}

TEST(AnimatorStates, TheSystemEvaluatesEnabledAnimatorsOncePerFrameInScaledTime) {
    Rig r;
    auto& system = r.world.addSystem<AnimationSystem>();
    system.add(r.animator);
    r.world.setTimeScale(0.5f);
    r.animator.play("Hop");
    r.world.step(0.1);
    EXPECT_NEAR(r.animator.normalizedTime(), 0.1f, 1e-5);  // 0.05 s of a 0.5 s clip
    r.animator.setEnabled(false);
    r.world.step(0.1);
    EXPECT_NEAR(r.animator.normalizedTime(), 0.1f, 1e-5);
}

// ---- clip sampling ----

std::vector<ClipKey<glm::vec3>> keys(std::initializer_list<std::pair<float, float>> k) {
    std::vector<ClipKey<glm::vec3>> out;
    for (auto [t, x] : k) out.push_back({t, glm::vec3(x, 0, 0)});
    return out;
}

struct SampleCase {
    const char* what;
    bool loop;
    ClipInterpolation how;
    double seconds;
    float x;
};

TEST(ClipSampling, KeysBetweenAtAndPastTheEndAndAcrossTheSeam) {
    // Keys at 0.5 (x 0) and 1.5 (x 10) of a 2 s clip.
    const auto k = keys({{0.5f, 0.0f}, {1.5f, 10.0f}});
    const SampleCase cases[] = {
        {"at a key", false, ClipInterpolation::Linear, 1.5, 10},
        {"between keys", false, ClipInterpolation::Linear, 1.0, 5},
        {"smooth eases in", false, ClipInterpolation::Smooth, 0.75, 10 * 0.15625f},
        {"smooth is exact halfway", false, ClipInterpolation::Smooth, 1.0, 5},
        {"before the first key, once", false, ClipInterpolation::Linear, 0.2, 0},
        {"past the end, once: the last key", false, ClipInterpolation::Linear, 7.0, 10},
        {"loop: after the last key towards the first", true, ClipInterpolation::Linear, 1.75, 7.5},
        {"loop: the seam itself", true, ClipInterpolation::Linear, 2.0, 5},
        {"loop: before the first key, from the last", true, ClipInterpolation::Linear, 0.25, 2.5},
        {"loop: a later lap", true, ClipInterpolation::Linear, 5.0, 5},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const float t = clipTime(2.0f, c.loop, c.seconds);
        EXPECT_NEAR(sampleKeys(k, t, 2.0f, c.loop, c.how).x, c.x, 1e-4);
    }
}

TEST(ClipSampling, RotationsTakeTheShorterWayAndAKeyAloneHolds) {
    std::vector<ClipKey<glm::quat>> k = {
        {0, glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0))},
        {1, glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 1, 0))}};
    const glm::quat mid = sampleKeys(k, 0.5f, 1.0f, false, ClipInterpolation::Linear);
    EXPECT_NEAR(std::abs(glm::dot(mid, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)))),
                1.0f, 1e-5);
    k.pop_back();
    const glm::quat held = sampleKeys(k, 0.9f, 1.0f, true, ClipInterpolation::Smooth);
    EXPECT_NEAR(std::abs(glm::dot(held, k[0].value)), 1.0f, 1e-6);
}

// The interpolation against the trigonometric form in double precision, over every angle between
// the two rotations (from none to opposite), both signs of the pair and the whole way along;
// queued on a batch it gives the same rotations. (At a half turn apart both ways are as short,
// and rounding picks one, so that angle is left out.)
TEST(ClipSampling, RotationsInterpolateAsTheSphericalFormAtEveryAngle) {
    const glm::dvec3 axes[] = {{0, 1, 0}, glm::normalize(glm::dvec3(1, -2, 0.5))};
    RotationBatch batch;
    std::vector<glm::quat> queued, direct;
    queued.reserve(4000);
    double worst = 0;
    for (const glm::dvec3& axis : axes) {
        const glm::dquat a = glm::angleAxis(0.3, glm::normalize(glm::dvec3(0.2, 1, -0.4)));
        for (double degrees = 0; degrees <= 360.0; degrees += 7.5) {
            const glm::dquat b = glm::angleAxis(glm::radians(degrees), axis) * a;
            if (degrees == 180.0) continue;
            for (double f = 0; f <= 1.0; f += 0.125) {
                glm::dquat want = glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, f);
                const glm::quat got = slerpShorter(glm::quat(a), glm::quat(b), float(f));
                if (glm::dot(glm::dquat(got), want) < 0) want = -want;
                for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
                direct.push_back(got);
                batch.add(glm::quat(a), glm::quat(b), float(f), queued.emplace_back());
            }
        }
    }
    EXPECT_LT(worst, 1e-6);
    batch.run();
    EXPECT_TRUE(batch.empty());
    for (std::size_t i = 0; i < direct.size(); ++i)
        ASSERT_NEAR(glm::dot(queued[i], direct[i]), 1.0f, 1e-6) << "rotation " << i;
}

// Reports a set velocity, as a walking character or a steered agent does.
class Strider : public Component, public MotionSource {
public:
    glm::vec3 velocity{0.0f};
    glm::vec3 motionVelocity() const override { return velocity; }
};

TEST(StateMachine, SpeedFollowsTheNearestBodyMovingTheAnimatorsObjectOrAnAncestor) {
    Rig r;
    AnimationSystem animation;
    animation.add(r.animator);
    // No motion source: Speed stays where the scene set it.
    r.animator.setFloat("Speed", 0.3f);
    animation.animate(r.world);
    EXPECT_FLOAT_EQ(r.animator.getFloat("Speed"), 0.3f);
    // A source on a parent of the animator's object: its horizontal speed, height ignored.
    GameObject& carrier = r.world.activeScene().createRoot("Carrier");
    r.root.setParent(&carrier);
    Strider& body = carrier.addComponent<Strider>();
    body.velocity = {3.0f, 5.0f, 4.0f};
    animation.animate(r.world);
    EXPECT_FLOAT_EQ(r.animator.getFloat("Speed"), 5.0f);
    EXPECT_EQ(r.animator.currentState(), "Walk");
    // The nearest source wins: one on the animator's own object.
    Strider& own = r.root.addComponent<Strider>();
    own.velocity = {0.0f, 0.0f, 0.0f};
    animation.animate(r.world);
    EXPECT_FLOAT_EQ(r.animator.getFloat("Speed"), 0.0f);
    EXPECT_EQ(r.animator.currentState(), "Idle");
}

}  // namespace
}  // namespace ls
