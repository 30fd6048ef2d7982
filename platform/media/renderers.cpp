#include "platform/media/renderers.h"

#include "platform/core/world.h"

namespace ls {

Camera* Camera::active(const World& world) {
    Camera* best = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Camera* c : o.getComponents<Camera>()) {
            if (c->enabled() && (best == nullptr || c->depth > best->depth)) best = c;
        }
    });
    return best;
}

}  // namespace ls
