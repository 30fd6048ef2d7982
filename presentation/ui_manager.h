#pragma once
// The character viewer: two arrows turn the model between four fixed views about the vertical
// axis and name the view in a label; four buttons fire the model's idle, walk, run and bow
// triggers. The left arrow cycles front → right → back → left view, the right arrow the reverse.
// The label of `rightView` is "Left View" and that of `LeftView` is "Right View", from whichever
// arrow: the views are named as seen from the model, not the viewer.

#include <string>
#include <string_view>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class Animator;
class Text;

#define LS_VIEW_STATES(X) X(frontView, 0) X(LeftView, 1) X(rightView, 2) X(backView, 3)
enum class ViewState { LS_VIEW_STATES(LS_ENUM_VALUE) };
inline constexpr std::pair<std::string_view, int> kViewStateNames[] = {
    LS_VIEW_STATES(LS_ENUM_NAME)};

class UIManager : public Component {
public:
    LS_BINDABLE(UIManager);
    Ref<GameObject> character;
    Ref<Animator> characterAnimator;
    Ref<Text> viewStatusText;
    float frontYRotationValue = -18.0f;
    float backYRotationValue = 150.0f;
    float rightYRotationValue = 60.0f;
    float leftYRotationValue = -100.0f;

    void start() override;

    void LeftArrow();
    void RightArrow();
    void TriggerIdle();
    void TriggerWalk();
    void TriggerRun();
    void TriggerBow();

    ViewState state() const { return currentState; }

private:
    // Sets the view, turns the character to `rotation` (absolute, in world space), writes `label`.
    void show(ViewState view, const glm::quat& rotation, const std::string& label);

    glm::quat characterFrontRotation{1, 0, 0, 0};
    glm::quat characterLeftRotation{1, 0, 0, 0};
    glm::quat characterRightRotation{1, 0, 0, 0};
    glm::quat characterBackRotation{1, 0, 0, 0};
    std::string frontText = "Front View";
    std::string backText = "Back View";
    std::string rightText = "Right View";
    std::string leftText = "Left View";
    ViewState currentState = ViewState::frontView;
};

}  // namespace ls
