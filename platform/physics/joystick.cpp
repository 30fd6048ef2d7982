#include "platform/physics/joystick.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {

bool Joystick::live() const {
    return !isDestroyed() && isActiveAndEnabled();
}

Joystick* Joystick::findActive(const World& world) {
    Joystick* found = nullptr;
    // Called every frame by characters while no stick is up: walk the components in place.
    world.forEachObject([&](GameObject& o) {
        if (found != nullptr || !o.activeInHierarchy()) return;
        for (std::size_t i = 0; i < o.componentCount() && found == nullptr; ++i) {
            auto* j = dynamic_cast<Joystick*>(&o.component(i));
            if (j != nullptr && j->isActiveAndEnabled()) found = j;
        }
    });
    return found;
}

void Joystick::bind(ClassBuilder<Joystick>& b) {
    b.property(LS_NAMED(horizontal)).property(LS_NAMED(vertical));
}

}  // namespace ls
