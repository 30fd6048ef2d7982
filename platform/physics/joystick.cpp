#include "platform/physics/joystick.h"

#include "platform/core/world.h"

namespace ls {

bool Joystick::live() const {
    return !isDestroyed() && isActiveAndEnabled();
}

Joystick* Joystick::findActive(const World& world) {
    Joystick* found = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (found != nullptr || !o.activeInHierarchy()) return;
        for (Joystick* j : o.getComponents<Joystick>()) {
            if (j->isActiveAndEnabled()) {
                found = j;
                break;
            }
        }
    });
    return found;
}

}  // namespace ls
