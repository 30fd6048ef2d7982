/*
 * Gives each pointer one receiver from press to release, either a joystick or the event system's
 * queue. The press makes the choice and records it by pointer id; moves and releases follow that
 * record and are ignored for an id that has none.
 */
#include "desktop/touch.h"

#include "desktop/controls.h"
#include "platform/core/game_object.h"
#include "platform/physics/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace ls {

void PointerRouter::down(int id, glm::vec2 p) {
    if (held_.contains(id)) up(id, p);  // a lost release: end the old press first
    Held& h = held_[id];
    h.at = p;
    Joystick* stick = joystickAt(world_, p);
    // A stick has one holder at a time: a second finger on it becomes an ordinary press.
    for (const auto& [other, held] : held_) {
        if (other != id && stick != nullptr && held.stick.get() == stick) stick = nullptr;
    }
    if (stick != nullptr) {
        h.stick = stick;
        steer(*stick, p);
        return;
    }
    events_.queuePointerDown(p, id);
}

void PointerRouter::move(int id, glm::vec2 p) {
    const auto it = held_.find(id);
    if (it == held_.end()) return;  // hovering: the paint pass asks where the mouse is
    // Kept so that cancelAll can release the pointer where it was last seen.
    it->second.at = p;
    if (it->second.stick) {
        if (Joystick* stick = it->second.stick.get()) steer(*stick, p);
        return;
    }
    events_.queuePointerMove(p, id);
}

void PointerRouter::up(int id, glm::vec2 p) {
    const auto it = held_.find(id);
    if (it == held_.end()) return;
    if (it->second.stick) {
        if (Joystick* stick = it->second.stick.get()) stick->setInput(glm::vec2(0.0f));
    } else {
        events_.queuePointerUp(p, id);
    }
    // Both kinds of release must reach this, as cancelAll loops until no entry is left.
    held_.erase(it);
}

void PointerRouter::cancelAll() {
    while (!held_.empty()) up(held_.begin()->first, held_.begin()->second.at);
}

bool PointerRouter::holdsStick() const {
    for (const auto& [id, h] : held_) {
        if (h.stick) return true;
    }
    return false;
}

void PointerRouter::steer(Joystick& stick, glm::vec2 p) const {
    if (const UiRect* rect = stick.gameObject().getComponent<UiRect>())
        stick.setInput(stickFromPointer(rect->screenRect(), p));
}

}  // namespace ls
