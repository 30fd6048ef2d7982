/*
 * Tests the Animator component's parameter and layer state without a scene file. A helper builds a
 * controller that describes the parameters, their defaults and the layers, and a small fixture
 * puts an Animator using it into an active scene. One test covers reading, writing and the reset
 * on a change of controller; the other checks that wrong names, types and indices only produce
 * warnings.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/animator.h"

namespace ls {
namespace {

// Builds a new controller on each call, so setting it a second time is a real swap to another
// object with equal contents.
AssetRef<AnimatorController> mother() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "mother";
    // The third value is the default, given as a number for each kind: 1 makes the bool Happy
    // start as true.
    c->parameters = {{"Run", AnimatorParamKind::Bool, 0},
                     {"Happy", AnimatorParamKind::Bool, 1},
                     {"Wave", AnimatorParamKind::Trigger, 0},
                     {"Speed", AnimatorParamKind::Float, 0.5f},
                     {"Steps", AnimatorParamKind::Int, 3}};
    c->layers = 3;
    return c;
}

// The order of the members matters: the scene is made by the world, and the animator reference is
// taken from the scene.
struct AnimatorWorld {
    World world;
    std::unique_ptr<Scene> scene = world.newScene("anim");
    Animator& animator = scene->createRoot("Mom").addComponent<Animator>();
    AnimatorWorld() {
        animator.setController(mother());
        // Moves only the owning pointer, so animator stays valid, but scene is null from here on.
        world.setActiveSceneNow(std::move(scene));
    }
};

TEST(Animator, ParametersStartAtTheControllersDefaultsAndASwapStartsThemAfresh) {
    AnimatorWorld w;
    Animator& a = w.animator;
    EXPECT_FALSE(a.getBool("Run"));
    EXPECT_TRUE(a.getBool("Happy"));
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 0.5f);
    EXPECT_EQ(a.getInteger("Steps"), 3);
    ASSERT_EQ(a.layerCount(), 3);
    // The base layer starts at full weight and layer 2 at zero.
    EXPECT_EQ(a.getLayerWeight(0), 1.0f);
    EXPECT_EQ(a.getLayerWeight(2), 0.0f);

    a.setBool("Run", true);
    a.setBool("Happy", false);
    a.setTrigger("Wave");
    a.setLayerWeight(2, 1.0f);
    EXPECT_TRUE(a.getBool("Run"));
    EXPECT_TRUE(a.getBool("Wave"));  // a trigger stays set until reset: nothing consumes it here
    EXPECT_EQ(a.triggerCount("Wave"), 1);
    a.resetTrigger("Wave");
    EXPECT_FALSE(a.getBool("Wave"));
    EXPECT_EQ(a.getLayerWeight(2), 1.0f);

    // Same parameters as before, yet the values set above must not carry over.
    a.setController(mother());
    EXPECT_FALSE(a.getBool("Run"));
    EXPECT_TRUE(a.getBool("Happy"));
    EXPECT_EQ(a.triggerCount("Wave"), 0);
    EXPECT_EQ(a.getLayerWeight(2), 0.0f);

    auto door = std::make_shared<AnimatorController>();
    door->name = "door";
    door->parameters = {{"open", AnimatorParamKind::Bool, 0}};
    a.setController(door);
    EXPECT_FALSE(a.hasParameter("Run"));
    EXPECT_TRUE(a.hasParameter("open"));
    // The door controller sets no layer count and gets one layer.
    EXPECT_EQ(a.layerCount(), 1);
}

TEST(Animator, UnknownParametersAndLayersWarnAndChangeNothing) {
    AnimatorWorld w;
    Animator& a = w.animator;
    // Clears what the setup may have logged, so that the count at the end is exact.
    logRecord::clear();
    a.setBool("Jump", true);
    a.setFloat("Run", 1.0f);  // a bool, not a float
    a.setTrigger("Run");
    // With three layers the valid indices are 0 to 2, so 3 is the first one out of range.
    a.setLayerWeight(3, 1.0f);
    EXPECT_FALSE(a.getBool("Run"));
    EXPECT_FALSE(a.hasParameter("Jump"));

    const LogLevel warning = LogLevel::Warning;
    EXPECT_TRUE(logRecord::contains("/Mom (Animator): SetBool: parameter \"Jump\" does not exist",
                                    &warning));
    EXPECT_TRUE(logRecord::contains(
        "/Mom (Animator): SetFloat: parameter \"Run\" is a bool, not a float", &warning));
    EXPECT_TRUE(logRecord::contains(
        "/Mom (Animator): SetTrigger: parameter \"Run\" is a bool, not a trigger", &warning));
    EXPECT_TRUE(logRecord::contains(
        "/Mom (Animator): SetLayerWeight: layer 3 does not exist (3 layers)", &warning));
    // Four bad calls, four entries: no call warns twice, and the two queries above log nothing.
    EXPECT_EQ(logRecord::size(), 4u);
}

}  // namespace
}  // namespace ls
