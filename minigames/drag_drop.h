#pragma once
// A care item on the screen overlay that the player drags from its slot onto a wound (a 2D
// collider tagged "Wound") and holds there. Each physics step of contact adds 0.01 to a healing
// bar; when the bar is full the wound shows healed, the item springs back to its slot, `Events`
// runs, and `EventWait` seconds later `WaitEvents` runs and the item goes away. Progress carries
// over from one drag to the next.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"
#include "platform/ui/pointer.h"

namespace ls {

class Canvas;
class CanvasGroup;
class Slider;
class UiRect;

class DragDrop : public Component,
                 public PointerDownHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public DropHandler {
public:
    LS_BINDABLE(DragDrop);
    Ref<GameObject> slot;  // the item's home: same parent and anchors as the item
    Ref<GameObject> cotton;
    Ref<GameObject> payodine;
    Ref<GameObject> payodinedots;
    Ref<GameObject> KidHealedMat;
    Ref<GameObject> KidAmagedMat;
    Ref<GameObject> Bandage;
    std::vector<Ref<GameObject>> Particles;
    Ref<Slider> slidebar;
    Ref<Canvas> canvas;  // its scale factor turns pointer pixels into canvas units
    EventList Events;
    EventList WaitEvents;
    EventList AfterWait;
    bool activecotton = false;
    int Checks = 0;
    float EventWait = 0.0f;

    void awake() override;

    void onPointerDown(const PointerEventData& e) override;
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;
    void onDrop(const PointerEventData& e) override;

    void onTriggerStay2D(GameObject& other) override;
    void onTriggerExit2D(GameObject& other) override;

    // Back to the slot, opaque and catching the pointer again.
    void RealPosition();
    Routine EventsInvoke();

    const Ref<UiRect>& itemRect() const { return rectTransform; }
    int currentChecks() const { return currentchecks; }

private:
    // The healing step of one physics step of contact with `other`.
    void heal(GameObject& other);
    CanvasGroup& group() const;

    Ref<UiRect> rectTransform;
    int currentchecks = 0;
};

}  // namespace ls
