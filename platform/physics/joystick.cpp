/*
 * Gates a joystick's axes on its being live and finds the foremost listed one.
 */
#include "platform/physics/joystick.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {

bool Joystick::live() const {
    return !isDestroyed() && isActiveAndEnabled();
}

Joystick* Joystick::findActive(const World& world) {
    Joystick* found = nullptr;
    world.forEachListed<Joystick>([&](Joystick& j) {
        // Visiting order does not matter: a candidate replaces the one found only if it comes
        // before it.
        if (found == nullptr || world.comesBefore(j, *found)) found = &j;
    });
    return found;
}

void Joystick::bind(ClassBuilder<Joystick>& b) {
    b.property(LS_NAMED(horizontal)).property(LS_NAMED(vertical));
}

}  // namespace ls
