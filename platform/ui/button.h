#pragma once
// Clickable widgets: a button with its click list, and a component that turns raw pointer
// presses, releases and clicks into event lists.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/data/bind.h"
#include "platform/ui/pointer.h"

namespace ls {

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    LS_BINDABLE(Button);
    // A click on a non-interactable button does nothing.
    bool interactable = true;
    // Persistent calls from the scene, then handlers added in code.
    EventList onClick;

    // Raises onClick when interactable; what a pointer click on the button does.
    void click();
    // Held down by the pointer right now (for drawing).
    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

class PointerEvents : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler {
public:
    LS_BINDABLE(PointerEvents);
    EventList pointerDown;
    EventList pointerUp;
    EventList pointerClick;

    void onPointerDown(const PointerEventData&) override { pointerDown.raise(); }
    void onPointerUp(const PointerEventData&) override { pointerUp.raise(); }
    void onPointerClick(const PointerEventData&) override { pointerClick.raise(); }
};

}  // namespace ls
