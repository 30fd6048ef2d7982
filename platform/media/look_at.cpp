#include "platform/media/look_at.h"

#include "platform/data/class_builder.h"

#include <glm/glm.hpp>

namespace ls {

void LookAt::lateUpdate() {
    const GameObject* t = target.get();
    if (t == nullptr) return;
    const glm::vec3 at = t->transform().position();
    // Facing a point it stands on has no direction: keep the last one.
    if (glm::length(at - transform().position()) > 1e-4f) transform().lookAt(at);
}

void LookAt::bind(ClassBuilder<LookAt>& b) {
    b.field(LS_NAMED(target));
}

}  // namespace ls
