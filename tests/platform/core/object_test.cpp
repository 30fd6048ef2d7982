/*
 * Exercises the object model through its public calls: transforms, the parent and child tree, path
 * and type searches, references and the frame clock. Each test that needs a World builds its own,
 * so no objects or time carry over from one to the next. Frames pass only when a test calls
 * step(), and several checks rely on an effect being visible without one. Hook calls are observed
 * through a Recorder that writes to a Journal, and Quiet serves where any plain component will do.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "recorder.h"

namespace ls::test {
namespace {

// Compares part by part with a tolerance, because turning a vector in floats leaves small
// remainders where the exact answer is 0.
bool near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(Transform, PositiveTurnAboutYMovesForwardTowardsX) {
    World world;
    GameObject& o = world.createObject("O");
    // Angles are in degrees; a quarter turn about Y takes forward from (0, 0, 1) to (1, 0, 0).
    o.transform().setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(o.transform().forward(), {1, 0, 0}));
    o.transform().setEulerAngles({0, 0, 0});
    EXPECT_TRUE(near(o.transform().forward(), {0, 0, 1}));
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
        glm::vec3 back = Transform::toEuler(Transform::fromEuler(e));
        // Compares where the two rotations send a vector, not the angles themselves, since
        // different angles can name one turn: 270 and -90 about Y are the same.
        EXPECT_TRUE(near(Transform::fromEuler(back) * glm::vec3(0, 0, 1),
                         Transform::fromEuler(e) * glm::vec3(0, 0, 1)))
            << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, ChildWorldPositionFollowsParent) {
    World world;
    GameObject& parent = world.createObject("P");
    GameObject& child = parent.createChild("C");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's quarter turn carries the local (0, 0, 2) to (2, 0, 0), and its position adds 10
    // on X.
    EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
    child.transform().setPosition({0, 0, 0});
    EXPECT_TRUE(near(child.transform().position(), {0, 0, 0}));
    // The world origin lies at (-10, 0, 0) from the parent; undoing the parent's quarter turn
    // makes that (0, 0, -10) in local terms.
    EXPECT_TRUE(near(child.transform().localPosition(), {0, 0, -10}));
}

TEST(GameObject, ActiveInHierarchyFollowsAncestors) {
    World world;
    GameObject& a = world.createObject("A");
    GameObject& b = a.createChild("B");
    GameObject& c = b.createChild("C");
    a.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // The child's own flag is untouched by its ancestors, which is why switching the root back on
    // is enough to bring it back.
    EXPECT_TRUE(c.activeSelf());
    a.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
}

TEST(GameObject, FindsByPathTagAndType) {
    World world;
    GameObject& canvas = world.createObject("Canvas");
    GameObject& panel = canvas.createChild("Panel");
    GameObject& ok = panel.createChild("Ok");
    ok.setTag("Player");
    ok.addComponent<Quiet>();
    EXPECT_EQ(world.find("/Canvas/Panel/Ok"), &ok);
    // The path climbs to Canvas, comes down into Panel again, stays there for the dot and then
    // finds Ok.
    EXPECT_EQ(panel.findPath("../Panel/./Ok"), &ok);
    EXPECT_EQ(world.find("/Canvas/Nope"), nullptr);
    EXPECT_EQ(world.findWithTag("Player"), &ok);
    EXPECT_EQ(world.findObjectOfType<Quiet>(), ok.getComponent<Quiet>());
    EXPECT_EQ(ok.path(), "/Canvas/Panel/Ok");
    // Only the parent is switched off, yet the tag search and the plain type search both skip Ok;
    // passing true includes inactive objects.
    panel.setActive(false);
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Quiet>(), nullptr);
    EXPECT_NE(world.findObjectOfType<Quiet>(true), nullptr);
}

// ".." from a root reaches the other roots of its scene (never another scene's): scene files
// name a sibling root "../Sibling".
TEST(GameObject, RelativePathsFromRootsReachTheirScenesOtherRoots) {
    World world;
    GameObject& a = world.createObject("A");
    GameObject& x = a.createChild("X");
    GameObject& b = world.createObject("B");
    GameObject& z = b.createChild("Z");
    GameObject& b2 = world.createObject("B");  // a second root of the same name
    GameObject& w = b2.createChild("W");
    GameObject& kept = world.createObject("Kept");
    world.keepAcrossLoads(kept);
    struct Row {
        GameObject* from;
        const char* path;
        // The object the path must lead to, or null where it must find nothing.
        GameObject* names;
    };
    // Of the two roots named B the bare path gives the first, but "../B/W" has to go on to the
    // second, as the first has no W. A path that stops on the level above the roots, or climbs
    // beyond it, finds nothing. The kept object no longer shares a scene with A, so "../A" fails
    // from there.
    const Row rows[] = {
        {&a, "../B", &b},         {&a, "../B/Z", &z},       {&a, "../B/W", &w},
        {&a, "../A/X", &x},       {&a, ".././B", &b},       {&x, "../../B/Z", &z},
        {&x, "./../../B", &b},    {&z, "../../A/X", &x},    {&a, "..", nullptr},
        {&a, "../", nullptr},     {&a, "../.", nullptr},    {&a, "../..", nullptr},
        {&a, "../../B", nullptr}, {&a, "../Nope", nullptr}, {&kept, "../A", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from->path() + " " + r.path);
        EXPECT_EQ(r.from->findPath(r.path), r.names);
    }
}

TEST(GameObject, ReparentingUnderAnInactiveParentDeactivates) {
    Journal j;  // outlives the world, whose shutdown runs hooks
    World world;
    GameObject& off = world.createObject("Off");
    off.setActive(false);
    GameObject& o = world.createObject("O");
    addRecorder(o, j, "r");
    o.setParent(&off);
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(j.with("disable").size(), 1u);
    EXPECT_EQ(world.find("/Off/O"), &o);
    o.setParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
    // One enable came before the move and one from the return to the root. No step() is run, so
    // the hooks must fire within these calls.
    EXPECT_EQ(j.with("enable").size(), 2u);
}

TEST(Ref, UnsetAndDestroyedReadEmptyAndThrowWhenReachedThrough) {
    Ref<GameObject> unset;
    EXPECT_FALSE(unset);
    EXPECT_THROW(unset->name(), MissingReferenceError);
    World world;
    GameObject& o = world.createObject("O");
    Ref<Component> c(o.addComponent<Quiet>());
    // The cast reference is checked alongside the general one, because both must notice that the
    // component went away with its object.
    Ref<Quiet> q = refCast<Quiet>(c);
    EXPECT_TRUE(q);
    world.destroy(o);
    world.step();
    EXPECT_FALSE(c);
    EXPECT_FALSE(q);
    EXPECT_THROW(q->enabled(), MissingReferenceError);
}

TEST(Time, FrameTimeIsCappedAndScaled) {
    World world;
    world.step(0.5);
    // Half a second is cut to the 0.1 s limit before it reaches the clock.
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
    world.setTimeScale(0.5f);
    world.step(0.02);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.01f);
    // The first frame adds the capped 0.1 at scale 1, the second adds 0.02 x 0.5 = 0.01.
    EXPECT_NEAR(world.time().time, 0.11, 1e-6);
    EXPECT_EQ(world.time().frameCount, 2);
}

// Counts physics steps: 0.02 s of scaled time each.
class StepCounter : public System {
public:
    int steps = 0;
    void fixedStep(World&, float) override { ++steps; }
};

TEST(Time, PhysicsStepsFollowScaledTimeAndStopAtScaleZero) {
    World world;
    StepCounter& counter = world.addSystem<StepCounter>();
    for (int i = 0; i < 60; ++i) world.step();  // one second
    // The default step is 1/60 s, so 60 frames make one second, and 1 / 0.02 = 50 physics steps.
    EXPECT_EQ(counter.steps, 50);
    world.setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) world.step();
    EXPECT_EQ(counter.steps, 50);
    world.setTimeScale(1.0f);
    world.step(10.0);  // a long hitch is capped
    // Uncapped, ten seconds would ask for 500 steps in a single frame.
    EXPECT_LE(counter.steps, 50 + Time::kMaxStepsPerFrame);
}

}  // namespace
}  // namespace ls::test
