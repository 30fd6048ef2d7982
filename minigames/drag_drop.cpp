/*
 * Lets the player drag a treatment item over a wound and fills a progress bar while the two
 * overlap. Dragging only moves the item; progress comes from onTriggerStay2D, which calls heal on
 * each contact. When the bar is full, heal swaps the before and after objects, sends the item back
 * to its slot and starts EventsInvoke, which ends by deactivating the item.
 */
#include "minigames/drag_drop.h"

#include "platform/core/log.h"
#include "platform/data/class_builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"

namespace ls {

void DragDrop::awake() {
    rectTransform = Ref<UiRect>(gameObject().getComponent<UiRect>());
}

CanvasGroup& DragDrop::group() const {
    CanvasGroup* g = gameObject().getComponent<CanvasGroup>();
    if (g == nullptr) throw MissingReferenceError(gameObject().path() + " has no CanvasGroup");
    return *g;
}

void DragDrop::onPointerDown(const PointerEventData& /*e*/) {}

void DragDrop::onBeginDrag(const PointerEventData& /*e*/) {
    CanvasGroup& g = group();
    // While dragged, the item lets pointer raycasts through to what lies beneath it; RealPosition
    // turns this back on.
    g.blocksRaycasts = false;
    g.alpha = 0.75f;
}

void DragDrop::onDrag(const PointerEventData& e) {
    // The delta is in screen pixels and the position in canvas units: at a scale factor of 1.5, a
    // 30 pixel move shifts the item by 20.
    rectTransform->setAnchoredPosition(rectTransform->anchoredPosition() +
                                       e.delta / canvas->scaleFactor());
}

void DragDrop::onEndDrag(const PointerEventData& /*e*/) {
    RealPosition();
}

void DragDrop::onDrop(const PointerEventData& /*e*/) {}

void DragDrop::RealPosition() {
    // Looked up before anything changes, so a slot without a UiRect throws with the item still
    // where it was.
    UiRect* home = slot->getComponent<UiRect>();
    if (home == nullptr) throw MissingReferenceError(slot->path() + " has no UiRect");
    rectTransform->setAnchoredPosition(home->anchoredPosition());
    CanvasGroup& g = group();
    g.blocksRaycasts = true;
    g.alpha = 1.0f;
}

void DragDrop::onTriggerStay2D(GameObject& other) {
    heal(other);
}

void DragDrop::onTriggerExit2D(GameObject& /*other*/) {
    for (const Ref<GameObject>& p : Particles) p->setActive(false);
}

void DragDrop::heal(GameObject& other) {
    if (!other.compareTag("Wound")) return;
    log::debug("Cjeck");
    slidebar->gameObject().setActive(true);
    // Single precision, clamped to 0..1: 100 steps leave 0.99999934, the 101st fills the bar.
    slidebar->setValue(slidebar->value() + 0.01f);
    // The exact comparison works because the clamp stops the value at exactly 1. Until then each
    // contact ends here.
    if (slidebar->value() != 1.0f) return;

    KidHealedMat->setActive(true);
    KidAmagedMat->setActive(false);
    payodinedots->setActive(true);
    payodine->setActive(false);
    cotton->setActive(true);
    activecotton = true;
    // Emptied before it is hidden, so the bar starts from 0 when it is next shown.
    slidebar->setValue(0.0f);
    slidebar->gameObject().setActive(false);
    RealPosition();
    startRoutine("EventsInvoke", EventsInvoke());
}

Routine DragDrop::EventsInvoke() {
    Events.raise();
    // Events fire before this pause and WaitEvents after it, while the item is still active.
    co_await wait(EventWait);
    WaitEvents.raise();
    gameObject().setActive(false);
}

void DragDrop::bind(ClassBuilder<DragDrop>& b) {
    b.field(LS_NAMED(slot))
        .field(LS_NAMED(cotton))
        .field(LS_NAMED(payodine))
        .field(LS_NAMED(payodinedots))
        .field(LS_NAMED(KidHealedMat))
        .field(LS_NAMED(KidAmagedMat))
        .field(LS_NAMED(Bandage))
        .field(LS_NAMED(Particles))
        .field(LS_NAMED(slidebar))
        .field(LS_NAMED(canvas))
        .field(LS_NAMED(Events))
        .field(LS_NAMED(WaitEvents))
        .field(LS_NAMED(AfterWait))
        .field(LS_NAMED(activecotton))
        .field(LS_NAMED(Checks))
        .field(LS_NAMED(EventWait))
        .op(LS_NAMED(RealPosition))
        .property("rectTransform", &Self::itemRect)
        .property("currentchecks", &Self::currentChecks);
}

}  // namespace ls
