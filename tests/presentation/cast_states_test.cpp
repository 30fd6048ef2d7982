// The shipped cast's controllers on a figure with every part their clips name: the viewer's four
// buttons and ModelsAnimator's switches change the state the animator plays (and the pose), not
// only its parameters.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "platform/core/world.h"
#include "platform/data/assets.h"
#include "platform/media/animation_system.h"
#include "platform/media/animator.h"
#include "presentation/models_animator.h"
#include "presentation/ui_manager.h"
#include "tests/support/parts.h"

namespace ls {
namespace {

using test::part;

class CastStatesTest : public ::testing::Test {
protected:
    CastStatesTest() {
        for (const DataError& e : assets.loadCatalog(LIFESIM_SOURCE_DIR "/assets"))
            ADD_FAILURE() << e.text();
    }

    // The figure wearing `controller`, with the parts of every controller it may swap to.
    void wear(const char* controller) {
        for (const char* c : {"cast/mother", "cast/daughter", "cast/swimmer", "cast/animal"}) {
            for (const AnimatorLayerDef& layer : assets.animator(c)->layerDefs) {
                for (const std::string& m : layer.mask) part(model, m);
                for (const AnimatorStateDef& s : layer.states) {
                    if (!s.clipAsset) continue;
                    for (const ClipTrack& t : s.clipAsset->tracks) part(model, t.part);
                }
            }
        }
        animator.setController(assets.animator(controller));
        frames(1);  // the start hooks
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
    glm::quat rotationOf(const std::string& path) {
        return part(model, path).transform().localRotation();
    }

    AssetLibrary assets;
    World world;
    AnimationSystem& animation = world.addSystem<AnimationSystem>();
    GameObject& model = world.createObject("Figure");
    Animator& animator = model.addComponent<Animator>();
};

TEST_F(CastStatesTest, TheViewersButtonsPlayTheirAnimations) {
    for (const char* controller : {"cast/mother", "cast/animal"}) {
        SCOPED_TRACE(controller);
        UIManager& viewer = world.createObject("Viewer").addComponent<UIManager>();
        viewer.character = Ref<GameObject>(model);
        viewer.characterAnimator = Ref<Animator>(animator);
        wear(controller);
        ASSERT_EQ(animator.currentState(), "Idle");
        struct Press {
            void (UIManager::*button)();
            const char* trigger;
            const char* state;
        };
        const Press presses[] = {{&UIManager::TriggerWalk, "walkTrigger", "ShowWalk"},
                                 {&UIManager::TriggerRun, "runTrigger", "ShowRun"},
                                 {&UIManager::TriggerIdle, "idleTrigger", "Idle"},
                                 {&UIManager::TriggerBow, "bowTrigger", "Bow"}};
        for (const Press& p : presses) {
            SCOPED_TRACE(p.state);
            (viewer.*p.button)();
            frames(1);
            EXPECT_EQ(animator.currentState(), p.state);
            EXPECT_FALSE(animator.getBool(p.trigger)) << "consumed by the transition it fired";
        }
        // The bow plays once, then the figure stands again.
        frames(150);
        EXPECT_EQ(animator.currentState(), "Idle");
    }
}

TEST_F(CastStatesTest, ModelsAnimatorsSwitchesChangeTheStateAndThePose) {
    ModelsAnimator& switches = model.addComponent<ModelsAnimator>();
    wear("cast/daughter");
    switches.Animationtrue("cry");
    frames(1);
    EXPECT_EQ(animator.currentState(), "Cry");
    switches.Animationfalse("cry");
    frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");

    // The gesture layer (both arms up to capture) moves the arms only while it weighs something.
    const std::string arm = "Body/Hips/Spine/UpperArmR";
    frames(30);
    const glm::quat without = rotationOf(arm);
    switches.weightChange_true(2);
    frames(1);
    EXPECT_EQ(animator.currentState(2), "Capture");
    EXPECT_LT(std::abs(glm::dot(rotationOf(arm), without)), 0.99f);
    switches.weightChange_false(2);
    frames(1);
    EXPECT_GT(std::abs(glm::dot(rotationOf(arm), without)), 0.99f);

    // A swap starts the swimmer's controller at its entry: floating, lying in the water.
    const glm::quat standing = rotationOf("Body/Hips");
    switches.ChangeAnimator(assets.animator("cast/swimmer"));
    EXPECT_EQ(animator.currentState(), "Float");
    frames(1);
    EXPECT_LT(std::abs(glm::dot(rotationOf("Body/Hips"), standing)), 0.9f);
}

}  // namespace
}  // namespace ls
