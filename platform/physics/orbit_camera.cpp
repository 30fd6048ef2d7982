#include "platform/physics/orbit_camera.h"

#include "platform/data/class_builder.h"

namespace ls {

void OrbitCamera::lateUpdate() {
    GameObject* t = target.get();
    if (t == nullptr) return;
    glm::vec3 at = t->transform().position();
    glm::vec3 facing = t->transform().forward();
    facing.y = 0.0f;
    facing = glm::length(facing) > 1e-4f ? glm::normalize(facing) : glm::vec3(0, 0, 1);
    transform().setPosition(at - facing * distance + glm::vec3(0.0f, height, 0.0f));
    transform().lookAt(at);
}

void OrbitCamera::bind(ClassBuilder<OrbitCamera>& b) {
    b.field(LS_NAMED(target)).field(LS_NAMED(distance)).field(LS_NAMED(height));
}

}  // namespace ls
