// The character viewer's arrows: the rotation each view turns the model to (absolute, about the
// vertical axis), its label, and the scene's own values until the first press.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/media/animator.h"
#include "platform/ui/graphics.h"
#include "presentation/ui_manager.h"

namespace ls {
namespace {

// q and -q are the same rotation, so the sign of the dot product is dropped. Its size is the
// cosine of half the angle between the two, so a tolerance of 1e-6 allows about 0.16 degrees.
bool sameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

glm::quat yaw(float degrees) {
    return Transform::fromEuler({0, degrees, 0});
}

class ViewerTest : public ::testing::Test {
protected:
    // A yaw of 30 matches none of the four views, so a turn made by the start hook, or one missed
    // by a press, shows up.
    ViewerTest() {
        model.transform().setEulerAngles({0, 30, 0});
        label.text = "Choose a view";
        viewer.character = Ref<GameObject>(model);
        viewer.characterAnimator = Ref<Animator>(model.addComponent<Animator>());
        viewer.viewStatusText = Ref<Text>(label);
    }

    World world;
    GameObject& model = world.createObject("Model");
    Text& label = world.createObject("Label").addComponent<Text>();
    UIManager& viewer = world.createObject("Viewer").addComponent<UIManager>();
};

TEST_F(ViewerTest, StartTurnsNothingAndWritesNothing) {
    world.step();
    EXPECT_TRUE(sameRotation(model.transform().rotation(), yaw(30)));
    EXPECT_EQ(label.text, "Choose a view");
    // The state begins at frontView although the model stands at 30 and not at that view's -18:
    // state and pose agree only from the first press on.
    EXPECT_EQ(viewer.state(), ViewState::frontView);
}

TEST_F(ViewerTest, EachArrowPressSetsTheViewsRotationAndLabel) {
    struct Press {
        bool left;
        ViewState view;
        float degrees;
        const char* label;
    };
    world.step();
    // The presses accumulate. Four to the left go from front through rightView, backView and
    // LeftView round to front; four to the right walk the same ring backwards. A side view's label
    // names the opposite side to its enumerator, so rightView shows "Left View".
    const std::vector<Press> presses = {
        {true, ViewState::rightView, 60, "Left View"},
        {true, ViewState::backView, 150, "Back View"},
        {true, ViewState::LeftView, -100, "Right View"},
        {true, ViewState::frontView, -18, "Front View"},
        {false, ViewState::LeftView, -100, "Right View"},
        {false, ViewState::backView, 150, "Back View"},
        {false, ViewState::rightView, 60, "Left View"},
        {false, ViewState::frontView, -18, "Front View"},
    };
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const Press& p = presses[i];
        p.left ? viewer.LeftArrow() : viewer.RightArrow();
        EXPECT_EQ(viewer.state(), p.view) << "press " << i;
        EXPECT_TRUE(sameRotation(model.transform().rotation(), yaw(p.degrees))) << "press " << i;
        EXPECT_EQ(label.text, p.label) << "press " << i;
    }
}

TEST_F(ViewerTest, TheScenesAnglesReplaceTheDefaults) {
    // Set before the first step, this value replaces 60 when the press reaches rightView.
    viewer.rightYRotationValue = 90.0f;
    world.step();
    viewer.LeftArrow();
    EXPECT_TRUE(sameRotation(model.transform().rotation(), yaw(90)));
}

TEST_F(ViewerTest, TheRotationIsAWorldRotation) {
    GameObject& turntable = world.createObject("Turntable");
    turntable.transform().setEulerAngles({0, 45, 0});
    model.setParent(&turntable);
    world.step();
    // One right press from frontView leads to LeftView at -100. Under a parent turned by 45 the
    // model's local yaw has to become -145; -100 written as a local rotation would end at -55 in
    // the world.
    viewer.RightArrow();
    EXPECT_TRUE(sameRotation(model.transform().rotation(), yaw(-100)));
}

}  // namespace
}  // namespace ls
