/*
 * Queues pointer events and delivers them to component handlers when input runs. Raw events carry
 * a position and are raycast at delivery; aimed ones carry an object and skip the ray, but their
 * presses must pass checkPress or checkClick. A down records in the pointer's state which objects
 * take the press, the click and the drag; later moves and the up work from that record, and the up
 * clears it. Raw and aimed events share one queue and the state kept per pointer id, so their
 * order matters.
 */
#include "platform/ui/event_system.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/guarded.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"

namespace ls {
namespace {

// Disabled, inactive and destroyed components do not count, so the search in handlerObject passes
// over a disabled handler and goes on to the ancestors.
template <typename H>
bool hasHandler(const GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const Component& c = o.component(i);
        if (!c.isDestroyed() && c.isActiveAndEnabled() && dynamic_cast<const H*>(&c) != nullptr)
            return true;
    }
    return false;
}

bool hasAnyHandler(const GameObject& o) {
    return hasHandler<PointerDownHandler>(o) || hasHandler<PointerUpHandler>(o) ||
           hasHandler<PointerClickHandler>(o) || hasHandler<BeginDragHandler>(o) ||
           hasHandler<DragHandler>(o) || hasHandler<EndDragHandler>(o) ||
           hasHandler<DropHandler>(o);
}

// The nearest object, `from` or an ancestor, with an active handler of kind H.
template <typename H>
GameObject* handlerObject(GameObject* from) {
    for (GameObject* o = from; o != nullptr; o = o->parent()) {
        if (!o->isDestroyed() && hasHandler<H>(*o)) return o;
    }
    return nullptr;
}

// Runs `call` on every active handler of kind H on `target`, each under its own catch.
template <typename H, typename F>
void deliver(GameObject* target, const char* hook, F&& call) {
    if (target == nullptr || target->isDestroyed()) return;
    // The count is read again on each turn and each component is tested just before its call,
    // because a handler may add, disable or destroy components on the same object.
    for (std::size_t i = 0; i < target->componentCount(); ++i) {
        Component& c = target->component(i);
        if (c.isDestroyed() || !c.isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<H*>(&c);
        if (h == nullptr) continue;
        logErrors([&] { call(*h); },
                  [&] { return fmt::format("error in {} of {}", hook, c.describe()); });
    }
}

// Looks at this object's own groups only; the groups above are covered by raysPassThrough in the
// callers or by the step before in reachable's descent.
bool groupsOnObjectPassRays(const GameObject& o) {
    for (const CanvasGroup* g : o.getComponents<CanvasGroup>()) {
        if (g->enabled() && !g->blocksRaycasts) return true;
    }
    return false;
}

// Whether the object itself catches pointer rays: its image decides; without one, whether it
// takes pointer events at all.
bool catchesRays(const GameObject& o) {
    // An image with raycastTarget off lets rays through even when the object has handlers.
    if (const Image* image = o.getComponent<Image>())
        return image->enabled() && image->raycastTarget;
    return hasAnyHandler(o);
}

// The object or anything active below it catches rays (for events aimed at an object).
bool reachable(const GameObject& o) {
    // Lets a button without a catching image of its own count as reachable through, say, a child's
    // image.
    if (catchesRays(o)) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& child = o.child(i);
        if (child.isDestroyed() || !child.activeInHierarchy() || groupsOnObjectPassRays(child))
            continue;
        if (reachable(child)) return true;
    }
    return false;
}

}  // namespace

std::string_view describe(PointerResult result) {
    switch (result) {
        case PointerResult::Ok:
            return "ok";
        case PointerResult::NotActive:
            return "not active in hierarchy";
        case PointerResult::BlockedByCanvasGroup:
            return "a canvas group above it blocks pointer rays (blocksRaycasts off)";
        case PointerResult::NotRaycastTarget:
            return "it does not catch pointer rays";
        case PointerResult::NoHandler:
            return "nothing on it takes pointer presses or clicks";
        case PointerResult::ButtonDisabled:
            return "its button is disabled";
        case PointerResult::NotInteractable:
            return "its button is not interactable";
    }
    return "unknown";
}

PointerResult EventSystem::checkPress(const GameObject& obj) {
    // The first failing test gives the reported reason, so activity and groups come before the
    // questions about rays and handlers. Whether something else covers the object is not asked
    // here; tapReaches does that.
    if (obj.isDestroyed() || !obj.activeInHierarchy()) return PointerResult::NotActive;
    if (CanvasGroup::raysPassThrough(obj)) return PointerResult::BlockedByCanvasGroup;
    if (!reachable(obj)) return PointerResult::NotRaycastTarget;
    // The cast only fits handlerObject's signature; the object is not modified here.
    auto* o = const_cast<GameObject*>(&obj);
    // Drag handlers count too, so an object that can only be dragged can still be pressed.
    if (handlerObject<PointerDownHandler>(o) == nullptr &&
        handlerObject<PointerUpHandler>(o) == nullptr &&
        handlerObject<PointerClickHandler>(o) == nullptr &&
        handlerObject<DragHandler>(o) == nullptr)
        return PointerResult::NoHandler;
    return PointerResult::Ok;
}

PointerResult EventSystem::checkClick(const GameObject& obj) {
    if (obj.isDestroyed() || !obj.activeInHierarchy()) return PointerResult::NotActive;
    if (CanvasGroup::raysPassThrough(obj)) return PointerResult::BlockedByCanvasGroup;
    if (!reachable(obj)) return PointerResult::NotRaycastTarget;
    // A disabled button takes no events, so look for it before the click handler.
    for (GameObject* o = const_cast<GameObject*>(&obj); o != nullptr; o = o->parent()) {
        if (const Button* b = o->getComponent<Button>(); b != nullptr && !b->enabled())
            return PointerResult::ButtonDisabled;
        // The nearest click handler decides, as it will at delivery; buttons further up are not
        // looked at.
        if (hasHandler<PointerClickHandler>(*o)) {
            const Button* b = o->getComponent<Button>();
            if (b != nullptr && !b->interactable) return PointerResult::NotInteractable;
            return PointerResult::Ok;
        }
    }
    return PointerResult::NoHandler;
}

void EventSystem::queuePointerDown(glm::vec2 position, int id) {
    // The watcher is told at queueing time, before delivery, and only of raw events: press,
    // release and click put theirs in the queue directly.
    if (watcher_) watcher_(Phase::Down, position, id);
    queue_.push_back({Kind::Down, position, {}, false, false, id});
}
void EventSystem::queuePointerMove(glm::vec2 position, int id) {
    if (watcher_) watcher_(Phase::Move, position, id);
    queue_.push_back({Kind::Move, position, {}, false, false, id});
}
void EventSystem::queuePointerUp(glm::vec2 position, int id) {
    if (watcher_) watcher_(Phase::Up, position, id);
    queue_.push_back({Kind::Up, position, {}, false, false, id});
}

bool EventSystem::isPointerDown(int id) const {
    const auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}

const PointerEventData& EventSystem::pointer(int id) const {
    // An id that was never seen gets a shared empty record, so the returned reference is valid in
    // either case.
    static const PointerEventData kNone;
    const auto it = pointers_.find(id);
    return it != pointers_.end() ? it->second.data : kNone;
}

std::size_t EventSystem::pointersDown() const {
    std::size_t n = 0;
    // Entries stay after a release, and a hovering pointer has one too, so the flags are counted
    // rather than the map's size.
    for (const auto& [id, p] : pointers_) n += p.down ? 1 : 0;
    return n;
}

PointerResult EventSystem::press(GameObject& obj) {
    // Gives the caller an immediate answer; deliverDown checks again, as the object may change
    // while the event waits. Aimed events use pointer id 0 and share its state with raw events of
    // that id.
    const PointerResult r = checkPress(obj);
    if (r == PointerResult::Ok)
        queue_.push_back({Kind::Down, screenPositionOf(obj), obj, true, false, 0});
    return r;
}

PointerResult EventSystem::release(GameObject& obj) {
    // Not checked, so that a press can still be ended after its object became inactive. Without a
    // press before it, deliverUp ignores it.
    queue_.push_back({Kind::Up, screenPositionOf(obj), obj, true, false, 0});
    return PointerResult::Ok;
}

PointerResult EventSystem::click(GameObject& obj) {
    const PointerResult r = checkClick(obj);
    if (r != PointerResult::Ok) return r;
    const glm::vec2 at = screenPositionOf(obj);
    // Both halves are queued together at one position, so no move comes between them to turn the
    // click into a drag.
    queue_.push_back({Kind::Down, at, obj, true, true, 0});
    queue_.push_back({Kind::Up, at, obj, true, true, 0});
    return r;
}

glm::vec2 EventSystem::screenPositionOf(const GameObject& obj) {
    if (const UiRect* rect = obj.getComponent<UiRect>()) return rect->screenRect().center();
    return {0.0f, 0.0f};
}

// The last match in the world's visiting order wins, so that order has to follow the drawing
// order, with later objects on top.
GameObject* EventSystem::raycast(const World& world, glm::vec2 position) {
    GameObject* top = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const UiRect* rect = o.getComponent<UiRect>();
        if (rect == nullptr || rect->canvas() == nullptr) return;
        if (!catchesRays(o) || CanvasGroup::raysPassThrough(o)) return;
        if (rect->screenRect().contains(position)) top = &o;
    });
    return top;
}

bool EventSystem::tapReaches(const World& world, const GameObject& obj, GameObject*& top) {
    top = nullptr;
    if (obj.isDestroyed() || !obj.activeInHierarchy() || obj.getComponent<UiRect>() == nullptr)
        return false;
    // The top object is handed back even when the answer is false, which lets the caller tell what
    // covers the object.
    top = raycast(world, screenPositionOf(obj));
    if (top == nullptr) return false;
    // Children draw over their parents, so a topmost ancestor means the object caught nothing.
    const auto within = [](const GameObject* o, const GameObject& root) {
        for (; o != nullptr; o = o->parent()) {
            if (o == &root) return true;
        }
        return false;
    };
    // Hitting a descendant counts, since its events climb to the object: a tap on a button's label
    // is a tap on the button.
    return within(top, obj) || within(&obj, *top);
}

void EventSystem::Pointer::moveTo(glm::vec2 position) {
    // The delta needs the old position, so it is taken before the position is overwritten.
    data.delta = position - data.position;
    data.position = position;
}

void EventSystem::input(World& world) {
    // Events queued by handlers wait for the next frame.
    for (std::size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
        // Copied before the pop, so handlers that add to the queue cannot disturb the event in
        // hand.
        const Queued q = queue_.front();
        queue_.pop_front();
        switch (q.kind) {
            case Kind::Down:
                deliverDown(world, q);
                break;
            case Kind::Move:
                deliverMove(world, q);
                break;
            case Kind::Up:
                deliverUp(world, q);
                break;
        }
    }
}

void EventSystem::deliverDown(World& world, const Queued& q) {
    Pointer& p = pointers_[q.id];
    if (p.down) {
        log::debug("pointer {} down while it is down: ignored", q.id);
        return;
    }
    GameObject* hit = nullptr;
    if (q.aimed) {
        hit = q.target.get();
        // The target may have gone while the event waited in the queue.
        if (hit == nullptr) return;
        // A click is held to the stricter check, which also refuses disabled and non-interactable
        // buttons.
        const PointerResult r = q.asClick ? checkClick(*hit) : checkPress(*hit);
        if (r != PointerResult::Ok) {
            log::warning("{} on {} dropped: {}", q.asClick ? "click" : "press", hit->path(),
                         describe(r));
            return;
        }
    } else {
        hit = raycast(world, q.position);
    }
    PointerEventData& data = p.data;
    p.moveTo(q.position);
    p.down = true;
    data.pointerId = q.id;
    data.pressPosition = q.position;
    data.pointerEnter = hit;
    data.dragging = false;
    data.pointerDrag.reset();
    // Each role is resolved separately: in a draggable list with buttons, a press on a button can
    // give the click to the button and the drag to the list above it.
    GameObject* pressed = handlerObject<PointerDownHandler>(hit);
    GameObject* clicked = handlerObject<PointerClickHandler>(hit);
    p.clickTarget = clicked;
    p.dragTarget = handlerObject<DragHandler>(hit);
    // Without a press handler the click object stands in, so it still gets the pointer-up when it
    // handles that.
    data.pointerPress = pressed != nullptr ? pressed : clicked;
    deliver<PointerDownHandler>(pressed, "OnPointerDown",
                                [&](PointerDownHandler& h) { h.onPointerDown(data); });
}

void EventSystem::deliverMove(World& world, const Queued& q) {
    Pointer& p = pointers_[q.id];
    PointerEventData& data = p.data;
    p.moveTo(q.position);
    data.pointerId = q.id;
    data.pointerEnter = raycast(world, q.position);
    // There is no distance threshold: the first nonzero movement while down starts the drag, if
    // there is a target for it.
    if (!p.down || data.delta == glm::vec2(0.0f)) return;
    GameObject* dragged = p.dragTarget.get();
    if (dragged == nullptr) return;
    if (!data.dragging) {
        data.dragging = true;
        data.pointerDrag = dragged;
        p.clickTarget.reset();  // a press that turned into a drag is no click
        // The move that starts a drag delivers OnBeginDrag and then OnDrag, so that its delta is
        // not lost.
        deliver<BeginDragHandler>(dragged, "OnBeginDrag",
                                  [&](BeginDragHandler& h) { h.onBeginDrag(data); });
    }
    deliver<DragHandler>(dragged, "OnDrag", [&](DragHandler& h) { h.onDrag(data); });
}

void EventSystem::deliverUp(World& world, const Queued& q) {
    const auto it = pointers_.find(q.id);
    // An up without an accepted down, for instance after a dropped press, does nothing.
    if (it == pointers_.end() || !it->second.down) return;
    Pointer& p = it->second;
    PointerEventData& data = p.data;
    GameObject* hit = q.aimed ? q.target.get() : raycast(world, q.position);
    p.moveTo(q.position);
    data.pointerEnter = hit;
    // Goes to the object that took the press, wherever the pointer is released, so a button can
    // drop its pressed state.
    deliver<PointerUpHandler>(data.pointerPress.get(), "OnPointerUp",
                              [&](PointerUpHandler& h) { h.onPointerUp(data); });
    GameObject* clicked = p.clickTarget.get();
    // A click needs the release to lead to the same handler object as the press: pressing a
    // button's label and releasing on its icon counts, releasing outside the button does not.
    if (clicked != nullptr && handlerObject<PointerClickHandler>(hit) == clicked) {
        deliver<PointerClickHandler>(clicked, "OnPointerClick",
                                     [&](PointerClickHandler& h) { h.onPointerClick(data); });
    }
    if (data.dragging) {
        // OnDrop runs before OnEndDrag, so the dragged object's last handler can already see what
        // the drop did.
        deliver<DropHandler>(handlerObject<DropHandler>(hit), "OnDrop",
                             [&](DropHandler& h) { h.onDrop(data); });
        deliver<EndDragHandler>(data.pointerDrag.get(), "OnEndDrag",
                                [&](EndDragHandler& h) { h.onEndDrag(data); });
    }
    // Cleared after the handlers, which therefore still see the pointer as down and the drag data
    // filled in. The position stays, as the next delta is measured from it.
    p.down = false;
    data.dragging = false;
    data.pointerPress.reset();
    data.pointerDrag.reset();
    p.clickTarget.reset();
    p.dragTarget.reset();
}

}  // namespace ls
