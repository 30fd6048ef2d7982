/*
 * Turns a character between four fixed views and fires its animation triggers. start() converts
 * the four yaw fields to quaternions once, and the arrows then pick the next view from
 * currentState and hand view, rotation and label to show(). The trigger buttons are independent of
 * the view and go straight to the animator.
 */
#include "presentation/ui_manager.h"

#include "platform/core/transform.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/ui/graphics.h"

namespace ls {

namespace {

glm::quat aboutVertical(float degrees) {
    return Transform::fromEuler({0.0f, degrees, 0.0f});
}

// The object whose Animator the trigger buttons fire.
GameObject* animatedObject(const Object& viewer) {
    // The cast is unchecked, so this may be passed only a UIManager; bind() below hands it out for
    // that class alone.
    Animator* a = static_cast<const UIManager&>(viewer).characterAnimator.get();
    return a != nullptr ? &a->gameObject() : nullptr;
}

}  // namespace

// Later edits to the yaw fields have no effect until this runs again. It sets the state but
// neither turns the character nor writes the label; both stay as the scene has them until the
// first arrow.
void UIManager::start() {
    currentState = ViewState::frontView;
    characterBackRotation = aboutVertical(backYRotationValue);
    characterFrontRotation = aboutVertical(frontYRotationValue);
    characterLeftRotation = aboutVertical(leftYRotationValue);
    characterRightRotation = aboutVertical(rightYRotationValue);
}

// The one place that changes view, so state, rotation and label stay in step. The rotation
// replaces the old one instead of adding to it, so repeated turns gather no error.
void UIManager::show(ViewState view, const glm::quat& rotation, const std::string& label) {
    currentState = view;
    character->transform().setRotation(rotation);
    viewStatusText->text = label;
}

// With the default angles each step raises the yaw: -18 to 60 to 150 to 260 (written as -100) to
// 342 (again -18), one full turn in four presses.
void UIManager::LeftArrow() {
    switch (currentState) {
        case ViewState::frontView:
            show(ViewState::rightView, characterRightRotation, leftText);
            break;
        case ViewState::LeftView:
            show(ViewState::frontView, characterFrontRotation, frontText);
            break;
        case ViewState::rightView:
            show(ViewState::backView, characterBackRotation, backText);
            break;
        case ViewState::backView:
            show(ViewState::LeftView, characterLeftRotation, rightText);
            break;
    }
}

// Must stay the exact inverse of LeftArrow, so that one press of each returns to the same view.
void UIManager::RightArrow() {
    switch (currentState) {
        case ViewState::frontView:
            show(ViewState::LeftView, characterLeftRotation, rightText);
            break;
        case ViewState::LeftView:
            show(ViewState::backView, characterBackRotation, backText);
            break;
        case ViewState::rightView:
            show(ViewState::frontView, characterFrontRotation, frontText);
            break;
        case ViewState::backView:
            show(ViewState::rightView, characterRightRotation, leftText);
            break;
    }
}

// This name and those in the next three methods are repeated in bind()'s declarations; change both
// together.
void UIManager::TriggerIdle() {
    characterAnimator->setTrigger("idleTrigger");
}
void UIManager::TriggerWalk() {
    characterAnimator->setTrigger("walkTrigger");
}
void UIManager::TriggerRun() {
    characterAnimator->setTrigger("runTrigger");
}
void UIManager::TriggerBow() {
    characterAnimator->setTrigger("bowTrigger");
}

void UIManager::bind(ClassBuilder<UIManager>& b) {
    b.field(LS_NAMED(character))
        .field(LS_NAMED(characterAnimator))
        .field(LS_NAMED(viewStatusText))
        .field(LS_NAMED(frontYRotationValue))
        .field(LS_NAMED(backYRotationValue))
        .field(LS_NAMED(rightYRotationValue))
        .field(LS_NAMED(leftYRotationValue))
        .op(LS_NAMED(LeftArrow))
        .op(LS_NAMED(RightArrow))
        .op(LS_NAMED(TriggerIdle))
        .declares(kNamesTrigger, &animatedObject, "idleTrigger")
        .op(LS_NAMED(TriggerWalk))
        .declares(kNamesTrigger, &animatedObject, "walkTrigger")
        .op(LS_NAMED(TriggerRun))
        .declares(kNamesTrigger, &animatedObject, "runTrigger")
        .op(LS_NAMED(TriggerBow))
        .declares(kNamesTrigger, &animatedObject, "bowTrigger")
        .property("currentState", &Self::state);
}

}  // namespace ls
