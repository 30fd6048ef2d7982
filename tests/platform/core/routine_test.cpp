/*
 * Checks when a component's routines begin, resume and end, measured in frames. Stepper supplies
 * the coroutines, and each of its notes is stored with the current frame number, so comparing the
 * steps list checks order and timing together. The fixture runs one frame before every test, which
 * means that work started directly in a test body is noted at frame 1. From there run() moves the
 * world on in default steps of 1/60 s. The remaining tests cover what ends a routine early:
 * deactivation, destruction, stopping by name and an exception.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "recorder.h"

namespace ls::test {
namespace {

// A component whose routines note the frame of every step.
class Stepper : public Component {
public:
    // Shared by all routines of this component, so notes from routines running side by side appear
    // interleaved.
    std::vector<std::string> steps;

    Routine waits(float first, float second) {
        note("begin");
        co_await wait(first);
        note("after first");
        co_await wait(second);
        note("end");
    }
    Routine frames() {
        note("f0");
        co_await nextFrame();
        note("f1");
        co_await nextFrame();
        note("f2");
    }
    Routine deactivatesItself() {
        note("begin");
        gameObject().setActive(false);
        // Deactivating the owner does not cut the running step short; the body carries on to its
        // next co_await and ends there.
        note("still in first step");
        co_await wait(0.0f);
        note("never");
    }
    Routine throws() {
        note("begin");
        co_await nextFrame();
        // Thrown after a suspension, so the error arises while the world is stepping and not
        // inside startRoutine().
        throw std::runtime_error("bad step");
    }
    void note(const std::string& what) {
        steps.push_back(what + "@" + std::to_string(world().time().frameCount));
    }
};

struct RoutineTest : ::testing::Test {
    // Must stay ahead of obj and s, which are initialised from it in declaration order.
    World world;
    GameObject& obj = world.createObject("O");
    Stepper& s = obj.addComponent<Stepper>();
    RoutineTest() { world.step(); }  // frame 1: started
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step();
    }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitZeroResumesNextFrame) {
    s.startRoutine(s.waits(0.0f, 0.0f));
    // Noted before any further frame has run, so startRoutine() itself carries the body to its
    // first wait.
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@1"}));
    run(2);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@1", "after first@2", "end@3"}));
}

// Starts a routine from its start hook, before the frame's routine pass.
class StartsInStart : public Stepper {
public:
    void start() override { startRoutine(waits(0.0f, 0.0f)); }
};

TEST_F(RoutineTest, WaitZeroBegunEarlierInAFrameStillWaitsForTheNextFrame) {
    StartsInStart& early = world.createObject("Early").addComponent<StartsInStart>();
    run(1);
    // The object is added after frame 1, so its start hook runs in frame 2. The routine pass later
    // in that same frame must leave the zero wait alone.
    EXPECT_EQ(early.steps, (std::vector<std::string>{"begin@2"}));
    run(1);
    EXPECT_EQ(early.steps.back(), "after first@3");
}

TEST_F(RoutineTest, WaitsAreInScaledTimeAndNeverResumeInTheFrameThatBeganThem) {
    // 60 frames a second: half a second is 30 frames.
    s.startRoutine(s.waits(0.5f, 1.0f));
    run(29);
    // After 29 frames the half second is one frame short, so only "begin" is there.
    EXPECT_EQ(s.steps.size(), 1u);
    run(1);
    EXPECT_EQ(s.steps.back(), "after first@31");
    run(60);
    // The second wait counts from the frame that ended the first: 31 + 60 = 91.
    EXPECT_EQ(s.steps.back(), "end@91");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsButNotNextFrame) {
    s.startRoutine(s.waits(0.1f, 0.1f));
    s.startRoutine(s.frames());
    world.setTimeScale(0.0f);
    run(100);
    // nextFrame() counts frames and not time, so it moves on at scale zero while the timed wait
    // stands still.
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@1", "f0@1", "f1@2", "f2@3"}));
    world.setTimeScale(1.0f);
    run(5);
    EXPECT_EQ(s.steps.size(), 4u);
    run(1);  // six frames of 1/60 s cover the 0.1 s wait
    // Frame 1, plus 100 frozen frames, plus 6 that count, gives 107.
    EXPECT_EQ(s.steps.back(), "after first@107");
}

TEST_F(RoutineTest, OwnerDeactivatedDuringFirstStepEndsAtFirstWait) {
    s.startRoutine(s.deactivatesItself());
    // Switched on again before any frame passes, so an inactive owner cannot be the reason for the
    // silence that follows; the routine has ended for good.
    obj.setActive(true);
    run(3);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@1", "still in first step@1"}));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationMidWaitSkipsTheRemainingSteps) {
    s.startRoutine(s.waits(0.1f, 0.1f));
    run(2);
    obj.setActive(false);
    obj.setActive(true);
    run(30);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@1"}));
}

TEST_F(RoutineTest, ParentDeactivationAndDestroyEndRoutinesOfDescendants) {
    GameObject& child = obj.createChild("Child");
    Stepper& cs = child.addComponent<Stepper>();
    cs.startRoutine(cs.frames());
    obj.setActive(false);
    obj.setActive(true);
    GameObject& other = obj.createChild("Other");
    Stepper& s2 = other.addComponent<Stepper>();
    s2.startRoutine(s2.frames());
    // Only the routine just started is left, so the child's ended with its parent's deactivation
    // and did not return on reactivation.
    EXPECT_EQ(world.routines().runningCount(), 1u);
    world.destroy(other);
    // Checked before the next step: destroy() must end the routine at once.
    EXPECT_EQ(world.routines().runningCount(), 0u);
    run(3);
    EXPECT_EQ(cs.steps.size(), 1u);
}

TEST_F(RoutineTest, DisablingTheComponentAloneDoesNotEndIt) {
    s.startRoutine(s.frames());
    s.setEnabled(false);
    run(2);
    EXPECT_EQ(s.steps.back(), "f2@3");
}

TEST_F(RoutineTest, StartAndStopByName) {
    s.startRoutine("CountDown", s.waits(0.1f, 0.1f));
    s.startRoutine("Other", s.frames());
    EXPECT_TRUE(s.isRoutineRunning("CountDown"));
    s.stopRoutine("CountDown");
    EXPECT_FALSE(s.isRoutineRunning("CountDown"));
    // Twenty frames would be enough for both 0.1 s waits, so a CountDown that survived the stop
    // would show in the steps.
    run(20);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@1", "f0@1", "f1@2", "f2@3"}));
    s.startRoutine(s.frames());
    s.startRoutine(s.frames());
    s.stopAllRoutines();
    run(2);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ErrorInAStepIsLoggedAndEndsOnlyThatRoutine) {
    // The record is shared by the whole process, so lines from earlier tests must go before
    // searching it.
    logRecord::clear();
    s.startRoutine("Bad", s.throws());
    s.startRoutine(s.frames());
    run(3);
    EXPECT_EQ(s.steps.back(), "f2@3");
    EXPECT_TRUE(logRecord::contains("error in routine Bad of /O (Stepper): bad step"));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectDoesNotStart) {
    obj.setActive(false);
    s.startRoutine(s.frames());
    // Calling frames() only creates the coroutine. Its body first runs in startRoutine(), which
    // refuses here, so not even "f0" is noted.
    EXPECT_TRUE(s.steps.empty());
}

TEST_F(RoutineTest, DelayedCallsRunAfterTheirDelayAndCanBeCancelled) {
    std::vector<std::string> calls;
    s.invoke("Load", 0.5f,
             [&] { calls.push_back("Load@" + std::to_string(world.time().frameCount)); });
    s.invoke("Now", 0.0f,
             [&] { calls.push_back("Now@" + std::to_string(world.time().frameCount)); });
    s.invoke("Cancelled", 0.1f, [&] { calls.push_back("Cancelled"); });
    EXPECT_TRUE(s.isInvoking("Load"));
    s.cancelInvoke("Cancelled");
    run(40);
    // A zero delay still waits for the next frame, 2, instead of calling at once; 0.5 s is 30
    // frames, which gives 31.
    EXPECT_EQ(calls, (std::vector<std::string>{"Now@2", "Load@31"}));
    EXPECT_FALSE(s.isInvoking("Load"));
}

}  // namespace
}  // namespace ls::test
