#include "presentation/ui_manager.h"

#include "platform/core/transform.h"
#include "platform/media/animator.h"
#include "platform/ui/graphics.h"

namespace ls {

namespace {

glm::quat aboutVertical(float degrees) {
    return Transform::fromEuler({0.0f, degrees, 0.0f});
}

}  // namespace

void UIManager::start() {
    currentState = ViewState::frontView;
    characterBackRotation = aboutVertical(backYRotationValue);
    characterFrontRotation = aboutVertical(frontYRotationValue);
    characterLeftRotation = aboutVertical(leftYRotationValue);
    characterRightRotation = aboutVertical(rightYRotationValue);
}

void UIManager::show(ViewState view, const glm::quat& rotation, const std::string& label) {
    currentState = view;
    character->transform().setRotation(rotation);
    viewStatusText->text = label;
}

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

}  // namespace ls
