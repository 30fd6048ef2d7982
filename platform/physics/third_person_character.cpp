#include "platform/physics/third_person_character.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/media/renderers.h"
#include "platform/physics/joystick.h"
#include "platform/physics/physics_world.h"

namespace ls {

float ThirdPersonCharacter::viewYaw(const World& world) {
    const Camera* camera = Camera::active(world);
    if (camera == nullptr) return 0.0f;
    // The screen's right on the ground says it even looking straight down; a camera rolled on
    // its side falls back to where it looks.
    const glm::vec3 r = camera->transform().right();
    if (r.x * r.x + r.z * r.z > 1e-6f) return glm::degrees(std::atan2(-r.z, r.x));
    const glm::vec3 f = camera->transform().forward();
    if (f.x * f.x + f.z * f.z > 1e-6f) return glm::degrees(std::atan2(f.x, f.z));
    return 0.0f;
}

namespace {

// The screen's up and right on the ground, seen at `viewYaw`.
struct GroundAxes {
    glm::vec3 ahead, right;
    explicit GroundAxes(float viewYaw) {
        const float a = glm::radians(viewYaw);
        ahead = {std::sin(a), 0.0f, std::cos(a)};
        right = {std::cos(a), 0.0f, -std::sin(a)};
    }
};

}  // namespace

glm::vec3 ThirdPersonCharacter::walkDirection(glm::vec2 push, float viewYaw) {
    const GroundAxes axes(viewYaw);
    return axes.right * push.x + axes.ahead * push.y;
}

glm::vec2 ThirdPersonCharacter::pushFor(glm::vec3 direction, float viewYaw) {
    const GroundAxes axes(viewYaw);
    return {glm::dot(direction, axes.right), glm::dot(direction, axes.ahead)};
}

Joystick* ThirdPersonCharacter::joystick() {
    Joystick* j = joystick_.get();
    if (j == nullptr || !j->isActiveAndEnabled()) {
        j = Joystick::findActive(world());
        joystick_ = j;
    }
    return j;
}

void ThirdPersonCharacter::update() {
    const float dt = world().time().deltaTime;
    Joystick* j = joystick();
    const glm::vec2 in = j != nullptr ? j->input() : glm::vec2(0.0f);
    const float amount = glm::length(in);
    if (amount < 1e-4f || dt <= 0.0f) {
        velocity_ = glm::vec3(0.0f);
        heldBy_.reset();
        return;
    }
    const glm::vec3 dir = walkDirection(amount > 1.0f ? in / amount : in, viewYaw(world()));
    Transform& t = transform();
    const glm::vec3 from = t.position();
    const glm::vec3 step = dir * speed * dt;
    heldBy_.reset();
    if (PhysicsWorld* physics = world().system<PhysicsWorld>()) {
        const MoveResult moved =
            physics->moveAndSlide(gameObject(), SweepCapsule::of(gameObject()), from, step);
        t.setPosition(moved.position);
        if (moved.object != nullptr) heldBy_ = Ref<GameObject>(*moved.object);
    } else {
        t.translate(step);
    }
    // As fast as it got on: pressed against a wall it stands, along one it slides.
    velocity_ = (t.position() - from) / dt;
    t.turnTowards(dir, turnSpeed * dt);
}

void ThirdPersonCharacter::bind(ClassBuilder<ThirdPersonCharacter>& b) {
    b.field(LS_NAMED(speed)).field(LS_NAMED(turnSpeed));
}

}  // namespace ls
