// Animation switches on a model: nothing before the start hook or without an animator, the
// animator looked up at each call, and the snap to a marker's world pose.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/world.h"
#include "platform/media/animator.h"
#include "presentation/models_animator.h"

namespace ls {
namespace {

// Builds a controller with a single Bool parameter, off at first, so a test can tell controllers
// apart by name and by the parameter they have.
AssetRef<AnimatorController> controller(const char* name, const char* param) {
    return std::make_shared<AnimatorController>(
        AnimatorController{name, {{param, AnimatorParamKind::Bool, 0}}, 3, {}});
}

// Members initialise in declaration order, so world and model exist before the components added to
// them, and all of them before the constructor body sets pose and controller. The fixture runs no
// step: each test decides when, or whether, the start hook runs by calling world.step().
class ModelsAnimatorTest : public ::testing::Test {
protected:
    ModelsAnimatorTest() {
        model.transform().setPosition({1, 0, 1});
        animator.setController(controller("mother", "Run"));
    }

    World world;
    GameObject& model = world.createObject("Mom");
    Animator& animator = model.addComponent<Animator>();
    ModelsAnimator& switches = model.addComponent<ModelsAnimator>();
};

// Four switches are called before any step, and each must leave its own trace unchanged: the
// parameter, the layer weight, the controller and the position.
TEST_F(ModelsAnimatorTest, BeforeTheStartHookNothingHappens) {
    GameObject& marker = world.createObject("Marker");
    marker.transform().setPosition({5, 0, 5});
    switches.Animationtrue("Run");
    switches.weightChange_true(2);
    switches.ChangeAnimator(controller("other", "Sit"));
    switches.ModelPositionAndRotation(&marker);
    EXPECT_FALSE(animator.getBool("Run"));
    EXPECT_EQ(animator.getLayerWeight(2), 0.0f);
    EXPECT_EQ(animator.controller()->name, "mother");
    EXPECT_EQ(model.transform().position(), glm::vec3(1, 0, 1));
}

TEST_F(ModelsAnimatorTest, OperationsActOnTheAnimatorFoundAtTheCall) {
    world.step();
    switches.Animationtrue("Run");
    EXPECT_TRUE(animator.getBool("Run"));
    switches.Animationfalse("Run");
    EXPECT_FALSE(animator.getBool("Run"));
    switches.weightChange_trueLayer(2);
    EXPECT_EQ(animator.getLayerWeight(2), 1.0f);
    // The weight goes back to 0 first, so the 1 read below must come from weightChange_true and
    // not from the earlier weightChange_trueLayer.
    switches.weightChange_false(2);
    switches.weightChange_true(2);
    EXPECT_EQ(animator.getLayerWeight(2), 1.0f);
    switches.weightChange_false(2);
    EXPECT_EQ(animator.getLayerWeight(2), 0.0f);

    // The animator removed: the operations do nothing, and throw nothing.
    world.destroy(animator);
    EXPECT_NO_THROW(switches.Animationtrue("Run"));
    EXPECT_NO_THROW(switches.weightChange_true(1));
    EXPECT_NO_THROW(switches.ChangeAnimator(controller("other", "Sit")));
    // A new one is found at the next call.
    Animator& second = model.addComponent<Animator>();
    second.setController(controller("other", "Sit"));
    // No step runs between adding the second animator and this call, so finding it cannot depend
    // on a frame passing.
    switches.Animationtrue("Sit");
    EXPECT_TRUE(second.getBool("Sit"));
}

TEST_F(ModelsAnimatorTest, ASwappedControllerStartsAfresh) {
    world.step();
    switches.weightChange_true(1);
    // Layer 1's weight was raised under the old controller. After the swap it reads 0 again and
    // Run is unknown, so a caller that wants a weight has to set it after swapping.
    switches.ChangeAnimator(controller("house", "DOOR"));
    EXPECT_EQ(animator.controller()->name, "house");
    EXPECT_FALSE(animator.hasParameter("Run"));
    EXPECT_EQ(animator.getLayerWeight(1), 0.0f);
}

TEST_F(ModelsAnimatorTest, TheModelTakesTheMarkersWorldPose) {
    GameObject& stage = world.createObject("Stage");
    stage.transform().setPosition({10, 0, 0});
    stage.transform().setEulerAngles({0, 90, 0});
    GameObject& marker = stage.createChild("Marker");
    marker.transform().setLocalPosition({0, 0, 2});
    marker.transform().setLocalEulerAngles({0, 45, 0});
    world.step();

    // The stage's 90 degree yaw turns the marker's local offset (0, 0, 2) into (2, 0, 0); with the
    // stage at x = 10 that gives x = 12 and z = 0. The yaws add up to 90 + 45 = 135.
    switches.ModelPositionAndRotation(&marker);
    const glm::vec3 p = model.transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(model.transform().eulerAngles().y, 135.0f, 1e-3f);
    EXPECT_EQ(marker.transform().localPosition(), glm::vec3(0, 0, 2));  // the marker stays
    // After the start hook a null marker is an error, not a call that quietly does nothing.
    EXPECT_THROW(switches.ModelPositionAndRotation(nullptr), MissingReferenceError);
}

}  // namespace
}  // namespace ls
