#include "platform/physics/third_person_character.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/joystick.h"
#include "platform/physics/physics_world.h"

namespace ls {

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
    glm::vec2 in = j != nullptr ? j->input() : glm::vec2(0.0f);
    glm::vec3 dir(in.x, 0.0f, in.y);
    float amount = glm::length(dir);
    if (amount < 1e-4f || dt <= 0.0f) {
        velocity_ = glm::vec3(0.0f);
        heldBy_.reset();
        return;
    }
    if (amount > 1.0f) dir /= amount;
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
