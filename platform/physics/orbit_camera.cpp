#include "platform/physics/orbit_camera.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/physics_world.h"

namespace ls {

void OrbitCamera::lateUpdate() {
    GameObject* t = target.get();
    if (t == nullptr) return;
    glm::vec3 at = t->transform().position();
    glm::vec3 facing = t->transform().forward();
    facing.y = 0.0f;
    facing = glm::length(facing) > 1e-4f ? glm::normalize(facing) : glm::vec3(0, 0, 1);
    const glm::vec3 wanted = at - facing * distance + glm::vec3(0.0f, height, 0.0f);
    transform().setPosition(clearOfWalls(at + glm::vec3(0.0f, kPivotHeight, 0.0f), wanted));
    transform().lookAt(at);
}

glm::vec3 OrbitCamera::clearOfWalls(glm::vec3 pivot, glm::vec3 wanted) {
    const glm::vec3 arm = wanted - pivot;
    const float full = glm::length(arm);
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (physics == nullptr || !(full > 1e-4f)) return wanted;
    const CastResult cast = physics->castSphere(pivot, wanted, kRadius);
    const float clear = cast.hit ? cast.distance : full;
    // In at once (a wall must never come between), out at a walk: passing a post or a corner
    // does not jerk the view.
    GameObject* t = target.get();
    if (followed_.get() != t) {
        followed_ = Ref<GameObject>(*t);
        reach_ = clear;
    } else {
        reach_ = std::min(clear, reach_ + kReturnSpeed * world().time().deltaTime);
    }
    return pivot + arm * (reach_ / full);
}

void OrbitCamera::bind(ClassBuilder<OrbitCamera>& b) {
    b.field(LS_NAMED(target)).field(LS_NAMED(distance)).field(LS_NAMED(height));
}

}  // namespace ls
