// The small scene helpers: an object shown while an animator bool is set (or clear), one child
// shown by name, an object kept facing a target, a character that walks and turns as it is
// moved, a prop carried by a posed part, and a character turned on the spot to face a target.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/world.h"
#include "platform/media/animator.h"
#include "platform/media/follow_transform.h"
#include "platform/media/look_at.h"
#include "platform/media/move_follower.h"
#include "platform/media/show_one_child.h"
#include "platform/media/show_while_bool.h"
#include "platform/media/turn_to_face.h"

namespace ls {
namespace {

AssetRef<AnimatorController> doorController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "door";
    c->parameters = {{"open", AnimatorParamKind::Bool, 0}};
    return c;
}

struct HelperWorld {
    World world;
    std::unique_ptr<Scene> owned = world.newScene("helpers");
    Scene& scene = *owned;
    HelperWorld() { world.setActiveSceneNow(std::move(owned)); }
};

TEST(ShowWhileBool, ShowsItsTargetWhileTheBoolIsSetAndTheInvertedOneWhileItIsClear) {
    HelperWorld w;
    GameObject& door = w.scene.createRoot("Door");
    Animator& animator = door.addComponent<Animator>();
    animator.setController(doorController());
    GameObject& closed = door.createChild("Closed");
    GameObject& open = door.createChild("Open");
    auto& showOpen = door.addComponent<ShowWhileBool>();
    showOpen.animator = Ref<Animator>(&animator);
    showOpen.parameter = "open";
    showOpen.target = Ref<GameObject>(&open);
    auto& showClosed = door.addComponent<ShowWhileBool>();
    showClosed.animator = Ref<Animator>(&animator);
    showClosed.parameter = "open";
    showClosed.target = Ref<GameObject>(&closed);
    showClosed.invert = true;

    w.world.step();
    EXPECT_TRUE(closed.activeSelf());
    EXPECT_FALSE(open.activeSelf());
    animator.setBool("open", true);
    w.world.step();
    EXPECT_FALSE(closed.activeSelf());
    EXPECT_TRUE(open.activeSelf());
    // A parameter the controller lacks leaves the target as it is.
    showOpen.parameter = "ajar";
    animator.setBool("open", false);
    w.world.step();
    EXPECT_TRUE(open.activeSelf());
    EXPECT_TRUE(closed.activeSelf());
}

TEST(ShowOneChild, ShowsTheNamedChildAloneAndIgnoresANameNoChildHas) {
    HelperWorld w;
    GameObject& looks = w.scene.createRoot("Looks");
    GameObject& mother = looks.createChild("Mother");
    GameObject& daughter = looks.createChild("Daughter");
    auto& show = looks.addComponent<ShowOneChild>();
    show.Show("Daughter");
    EXPECT_FALSE(mother.activeSelf());
    EXPECT_TRUE(daughter.activeSelf());
    show.Show("Grandma");
    EXPECT_TRUE(daughter.activeSelf());
    EXPECT_EQ(show.shown, "Daughter");
    show.Show("Mother");
    EXPECT_TRUE(mother.activeSelf());
    EXPECT_FALSE(daughter.activeSelf());
}

TEST(LookAt, FacesItsTargetEachFrameAndKeepsItsWayWhenOnTopOfIt) {
    HelperWorld w;
    GameObject& camera = w.scene.createRoot("Camera");
    GameObject& focus = w.scene.createRoot("Focus");
    camera.addComponent<LookAt>().target = Ref<GameObject>(&focus);
    focus.transform().setPosition({5, 0, 0});
    w.world.step();
    EXPECT_NEAR(camera.transform().forward().x, 1.0f, 1e-4f);
    focus.transform().setPosition({0, 0, -5});
    w.world.step();
    EXPECT_NEAR(camera.transform().forward().z, -1.0f, 1e-4f);
    focus.transform().setPosition({0, 0, 0});
    w.world.step();
    EXPECT_NEAR(camera.transform().forward().z, -1.0f, 1e-4f);
}

TEST(MoveFollower, ReportsHowFastItIsMovedAndTurnsThatWayButNotOnAJump) {
    HelperWorld w;
    GameObject& walker = w.scene.createRoot("Walker");
    MoveFollower& follow = walker.addComponent<MoveFollower>();
    // Moved 2 units a second along +X, as a move track would, for half a second.
    for (int i = 1; i <= 30; ++i) {
        walker.transform().setPosition({2.0f * i / 60.0f, 0, 0});
        w.world.step();
    }
    EXPECT_NEAR(follow.motionVelocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(walker.transform().forward().x, 1.0f, 1e-4f);
    // Turned about Y only, and at most turnSpeed a second: a second turn, to -Z, takes time.
    EXPECT_NEAR(walker.transform().forward().y, 0.0f, 1e-5f);
    walker.transform().setPosition(walker.transform().position() + glm::vec3(0, 0, -0.02f));
    w.world.step();
    EXPECT_GT(walker.transform().forward().x, 0.5f);
    // Standing still: no speed, the way it faces kept.
    const glm::vec3 facing = walker.transform().forward();
    w.world.step();
    EXPECT_EQ(follow.motionVelocity(), glm::vec3(0.0f));
    // A snap to a marker far away neither walks nor turns.
    walker.transform().setPosition({-20, 0, 0});
    w.world.step();
    EXPECT_EQ(follow.motionVelocity(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::dot(walker.transform().forward(), facing), 1.0f, 1e-5f);
    // Shown again somewhere else: that is where it starts from.
    walker.setActive(false);
    walker.transform().setPosition({5, 0, 5});
    walker.setActive(true);
    w.world.step();
    EXPECT_EQ(follow.motionVelocity(), glm::vec3(0.0f));
    // With faceMotion off it reports the speed and keeps its way.
    follow.faceMotion = false;
    walker.transform().setPosition({5, 0, 5.05f});
    w.world.step();
    EXPECT_NEAR(follow.motionVelocity().z, 3.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(walker.transform().forward(), facing), 1.0f, 1e-5f);
}

TEST(FollowTransform, StaysWhereItsTargetCarriesItAfterTheAnimators) {
    HelperWorld w;
    GameObject& arm = w.scene.createRoot("Arm");
    GameObject& hand = arm.createChild("Hand");
    hand.transform().setLocalPosition({0, -0.5f, 0});
    GameObject& bucket = w.scene.createRoot("Bucket");
    bucket.transform().setLocalScale({2, 2, 2});
    FollowTransform& follow = bucket.addComponent<FollowTransform>();
    follow.target = Ref<GameObject>(&hand);
    follow.offset = {0, -0.2f, 0.1f};
    follow.rotation = {0, 90, 0};
    // The arm turned a quarter about Y and moved: the hand's own axes carry the offset.
    arm.transform().setPosition({3, 1, 0});
    arm.transform().setEulerAngles({0, 90, 0});
    w.world.step();
    const glm::vec3 want = glm::vec3(3, 0.5f, 0) + glm::vec3(0.1f, -0.2f, 0);
    EXPECT_NEAR(glm::distance(bucket.transform().position(), want), 0.0f, 1e-5f);
    // Turned as the hand, then by its own quarter: facing -Z; its scale untouched.
    EXPECT_NEAR(bucket.transform().forward().z, -1.0f, 1e-5f);
    EXPECT_EQ(bucket.transform().localScale(), glm::vec3(2, 2, 2));
    // It follows on every frame, and stays put once its target is gone.
    arm.transform().setPosition({0, 1, 0});
    w.world.step();
    EXPECT_NEAR(bucket.transform().position().x, 0.1f, 1e-5f);
    w.world.destroy(arm);
    w.world.step();
    w.world.step();
    EXPECT_NEAR(bucket.transform().position().x, 0.1f, 1e-5f);
}

// Yaw of a transform's forward direction, in degrees: 0 along +Z, 90 along +X.
float yawOf(const GameObject& o) {
    const glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(TurnToFace, TurnsItsSubjectTheShortWayAtItsSpeedAndStopsFacingTheTarget) {
    HelperWorld w;
    GameObject& girl = w.scene.createRoot("Girl");
    girl.transform().setPosition({0, 0, 0});
    GameObject& bed = w.scene.createRoot("Bed");
    bed.transform().setPosition({-3, 0, 3});  // 45 degrees to her left: the short way is left
    GameObject& turner = w.scene.createRoot("Turner");
    TurnToFace& turn = turner.addComponent<TurnToFace>();
    turn.subject = Ref<GameObject>(&girl);
    turn.degreesPerSecond = 60.0f;  // one degree a frame
    w.world.step();
    EXPECT_NEAR(yawOf(girl), 0.0f, 1e-4f);  // nothing asked yet
    turn.Face(&bed);
    w.world.step();
    EXPECT_NEAR(yawOf(girl), -1.0f, 1e-3f);
    for (int i = 0; i < 60; ++i) w.world.step();
    EXPECT_NEAR(yawOf(girl), -45.0f, 0.5f);
    EXPECT_FALSE(turn.turning());
    EXPECT_EQ(girl.transform().position(), glm::vec3(0.0f));
    // The turn is over: the target moving on does not turn her again.
    bed.transform().setPosition({3, 0, 3});
    w.world.step();
    EXPECT_NEAR(yawOf(girl), -45.0f, 0.5f);
    EXPECT_THROW(turn.Face(nullptr), MissingReferenceError);
}

TEST(TurnToFace, TurnsItsOwnObjectWhenGivenNoSubjectAndGivesWayWhenSomethingElseMovesIt) {
    HelperWorld w;
    GameObject& girl = w.scene.createRoot("Girl");
    GameObject& bed = w.scene.createRoot("Bed");
    bed.transform().setPosition({0, 0, -4});  // behind her
    TurnToFace& turn = girl.addComponent<TurnToFace>();
    turn.Face(&bed);
    w.world.step();
    EXPECT_NEAR(std::abs(yawOf(girl)), 6.0f, 1e-3f);  // 360 a second, a sixtieth of it
    // The player walks her off mid-turn: the stick has her from then on.
    girl.transform().setPosition({0, 0, 0.05f});
    const float walkedAt = yawOf(girl);
    w.world.step();
    w.world.step();
    EXPECT_FALSE(turn.turning());
    EXPECT_NEAR(yawOf(girl), walkedAt, 1e-4f);
}

}  // namespace
}  // namespace ls
