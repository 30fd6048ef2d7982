/*
 * Pins down when a World runs the hooks of its components, from awake and enable through start and
 * update to disable and destroy. Recorder components write a "hook:label" line to a Journal for
 * each hook, and the tests compare those lines, whole or picked out by hook, after changing
 * objects and stepping the world. Objects come either from a scene built aside, whose hooks wait
 * until it is made active, or from createObject, which puts them straight into the running world.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "recorder.h"

namespace ls::test {
namespace {

using Lines = std::vector<std::string>;

TEST(Lifecycle, SceneLoadCreatesEverythingBeforeAnyStart) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    auto scene = world.newScene("S");
    GameObject& a = scene->createRoot("A");
    addRecorder(a, j, "a1");
    addRecorder(a, j, "a2");
    GameObject& child = a.createChild("Child");
    addRecorder(child, j, "c");
    GameObject& off = scene->createRoot("Off");
    off.setActive(false);
    addRecorder(off, j, "off");
    GameObject& b = scene->createRoot("B");
    addRecorder(b, j, "b");

    EXPECT_TRUE(j.lines.empty()) << "no hooks while a scene is being built";
    // Goes depth first through the roots in creation order. Each component gets its enable right
    // after its own awake, before the next component's awake, so an awake hook can't count on
    // later components being ready. The inactive root is passed over.
    world.setActiveSceneNow(std::move(scene));
    EXPECT_EQ(j.lines, (Lines{"awake:a1", "enable:a1", "awake:a2", "enable:a2", "awake:c",
                              "enable:c", "awake:b", "enable:b"}));
    // Start waits for the first frame, and all the starts due run before the first update.
    j.lines.clear();
    world.step();
    EXPECT_EQ(j.lines, (Lines{"start:a1", "start:a2", "start:c", "start:b", "update:a1",
                              "update:a2", "update:c", "update:b"}));
}

TEST(Lifecycle, AwakeThatDeactivatesItsObjectStopsThere) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    auto scene = world.newScene("S");
    GameObject& a = scene->createRoot("A");
    // Going inactive inside awake withholds even this component's own enable, and the components
    // and children after it are not created until the object is active again.
    addRecorder(a, j, "first").onAwake = [](Recorder& r) { r.gameObject().setActive(false); };
    addRecorder(a, j, "second");
    addRecorder(a.createChild("Child"), j, "child");
    world.setActiveSceneNow(std::move(scene));
    world.step();
    EXPECT_EQ(j.lines, (Lines{"awake:first"}));

    // Activating again: enabled hooks now, the rest created, never a second awake.
    j.lines.clear();
    world.activeScene().find("/A")->setActive(true);
    EXPECT_EQ(j.lines, (Lines{"enable:first", "awake:second", "enable:second", "awake:child",
                              "enable:child"}));
}

TEST(Lifecycle, ReactivationGivesEnableAgainButNeverASecondAwakeOrStart) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    GameObject& o = world.createObject("O");
    addRecorder(o, j, "r");
    world.step();
    // Off and on again between two frames: the second enable comes from here, the first from
    // creation. No update is lost, so three steps give three updates.
    o.setActive(false);
    o.setActive(true);
    world.step();
    world.step();
    EXPECT_EQ(j.with("awake").size(), 1u);
    EXPECT_EQ(j.with("start").size(), 1u);
    EXPECT_EQ(j.with("enable").size(), 2u);
    EXPECT_EQ(j.with("disable").size(), 1u);
    EXPECT_EQ(j.with("update").size(), 3u);
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    GameObject& o = world.createObject("O");
    Recorder& r = addRecorder(o, j, "r");
    EXPECT_EQ(j.lines, (Lines{"awake:r", "enable:r"}));
    // Disabled before its first frame, so start stays due; the first step runs neither start nor
    // update, and the second runs both.
    r.setEnabled(false);
    world.step();
    EXPECT_EQ(j.with("start").size(), 0u);
    r.setEnabled(true);
    world.step();
    EXPECT_EQ(j.with("start").size(), 1u);
    EXPECT_EQ(j.with("update").size(), 1u);
}

TEST(Lifecycle, ComponentOnNeverActiveObjectIsNeverCreated) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    GameObject& parent = world.createObject("P");
    parent.setActive(false);
    // The child's own active flag is never cleared; its inactive parent alone is enough to hold
    // back awake.
    GameObject& child = parent.createChild("C");
    addRecorder(child, j, "c");
    world.step();
    EXPECT_TRUE(j.lines.empty());
}

TEST(Lifecycle, StartsDueTogetherRunInCreationOrder) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    GameObject& o = world.createObject("O");
    Recorder& first = addRecorder(o, j, "first");
    addRecorder(o, j, "second");
    // Re-enabling `first` puts it after `second` in the pending list; creation order decides.
    first.setEnabled(false);
    first.setEnabled(true);
    j.lines.clear();
    world.step();
    EXPECT_EQ(j.with("start"), (Lines{"start:first", "start:second"}));
}

TEST(Lifecycle, OnlyClassesWithPerFrameHooksAreVisited) {
    Journal j;
    World world;
    GameObject& o = world.createObject("O");
    // Ten components that must not enter the update list: with the recorder the size is 1, not 11.
    for (int i = 0; i < 10; ++i) o.addComponent<Quiet>();
    addRecorder(o, j, "r");
    world.step();
    EXPECT_EQ(world.updateListSize(), 1u);
}

TEST(Lifecycle, HookErrorIsLoggedWithPathAndHookAndTheFrameGoesOn) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    GameObject& o = world.createObject("Boom");
    addRecorder(o, j, "bad").onUpdate = [](Recorder&) { throw std::runtime_error("kaput"); };
    addRecorder(o, j, "good");
    logRecord::clear();
    world.step();
    // The throwing component is named here too, so its line was written before the error, and the
    // component after it still got its update in the same frame.
    EXPECT_EQ(j.with("update"), (Lines{"update:bad", "update:good"}));
    LogLevel err = LogLevel::Error;
    EXPECT_TRUE(logRecord::contains("error in Update of /Boom (Recorder): kaput", &err));
}

TEST(Lifecycle, DestroyTakesEffectAtOnceAndFreesAtEndOfFrame) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    GameObject& o = world.createObject("O");
    Recorder& r = addRecorder(o, j, "r");
    addRecorder(o.createChild("C"), j, "c");
    Ref<GameObject> handle(o);
    Ref<Recorder> comp(r);
    world.step();
    j.lines.clear();
    world.destroy(o);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    // An emptied handle gives null from get() but throws when used through the arrow, so code that
    // may outlive its target has to test the handle first.
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_THROW(comp->label, MissingReferenceError);
    EXPECT_EQ(world.find("/O"), nullptr);
    // Disable runs through the whole subtree before the first destroy, so no object in it is
    // destroyed while another is still enabled.
    EXPECT_EQ(j.lines, (Lines{"disable:r", "disable:c", "destroy:r", "destroy:c"}));
    world.step();
    EXPECT_EQ(world.activeScene().rootCount(), 0u);
    EXPECT_EQ(j.with("update").size(), 0u);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    GameObject& o = world.createObject("O");
    Recorder& r = addRecorder(o, j, "r");
    addRecorder(o, j, "s");
    world.step();
    // r has had one update by now and gets no more, while s is updated in both frames.
    world.destroy(r);
    world.step();
    EXPECT_EQ(o.componentCount(), 1u);
    EXPECT_EQ(j.with("update"), (Lines{"update:r", "update:s", "update:s"}));
}

TEST(Lifecycle, SceneSwapKeepsObjectsAcrossLoadsAndEmptiesOldHandles) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    auto first = world.newScene("First");
    GameObject& keep = first->createRoot("Keep");
    addRecorder(keep, j, "keep");
    first->createRoot("Gone");
    world.setActiveSceneNow(std::move(first));
    world.keepAcrossLoads(keep);
    Ref<GameObject> gone(world.find("/Gone"));
    ASSERT_TRUE(gone);

    // Only queues the swap; the scene changes inside the following step.
    world.swapSceneAtNextFrame(world.newScene("Second"));
    world.step();
    EXPECT_EQ(world.activeScene().name(), "Second");
    EXPECT_FALSE(gone);
    EXPECT_NE(world.find("/Keep"), nullptr);
    EXPECT_EQ(j.with("destroy").size(), 0u);
    EXPECT_EQ(j.with("awake").size(), 1u);
}

TEST(Lifecycle, RootKeptAcrossLoadsInItsCreationHookDoesNotSkipTheNextRoot) {
    Journal j;
    World world;
    auto scene = world.newScene("S");
    GameObject& sound = scene->createRoot("Sound");
    addRecorder(sound, j, "sound").onAwake = [](Recorder& r) {
        // Moves the root out of the scene while the world is still walking that scene's roots. A
        // walk by plain index would then step over Analytics, which slides into the freed place.
        // The object itself is moved, not copied, so its address stays the same.
        r.world().keepAcrossLoads(r.gameObject());
    };
    addRecorder(scene->createRoot("Analytics"), j, "analytics");
    world.setActiveSceneNow(std::move(scene));
    EXPECT_EQ(j.with("awake"), (Lines{"awake:sound", "awake:analytics"}));
    EXPECT_EQ(world.find("/Sound"), &sound);
    EXPECT_EQ(&sound.scene(), &world.keptScene());
}

TEST(Lifecycle, WorldShutdownRunsDisableAndDestroyHooks) {
    Journal j;
    {
        // The inner block ends the world first, so the journal can still be read after the
        // shutdown hooks have run.
        World world;
        addRecorder(world.createObject("O"), j, "r");
        world.step();
    }
    EXPECT_EQ(j.with("destroy").size(), 1u);
    EXPECT_EQ(j.with("disable").size(), 1u);
}

}  // namespace
}  // namespace ls::test
