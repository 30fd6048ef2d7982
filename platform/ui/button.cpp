#include "platform/ui/button.h"

namespace ls {

void Button::click() {
    if (interactable) onClick.raise();
}

void Button::onPointerDown(const PointerEventData&) {
    if (interactable) pressed_ = true;
}

void Button::onPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::onPointerClick(const PointerEventData&) {
    click();
}

}  // namespace ls
