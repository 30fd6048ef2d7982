/*
 * A press only sets a flag for drawing; the click list is raised by the separate click event,
 * which tests interactable anew.
 */
#include "platform/ui/button.h"

#include "platform/data/class_builder.h"

namespace ls {

void Button::click() {
    if (interactable) onClick.raise();
}

void Button::onPointerDown(const PointerEventData&) {
    if (interactable) pressed_ = true;
}

// Clears the flag even when not interactable, so switching off a held button cannot leave it
// pressed.
void Button::onPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::onPointerClick(const PointerEventData&) {
    click();
}

void Button::bind(ClassBuilder<Button>& b) {
    b.field(LS_NAMED(interactable)).field(LS_NAMED(onClick));
}

void PointerEvents::bind(ClassBuilder<PointerEvents>& b) {
    b.field("PointerDown", &Self::pointerDown)
        .field("PointerUp", &Self::pointerUp)
        .field("PointerClick", &Self::pointerClick);
}

}  // namespace ls
