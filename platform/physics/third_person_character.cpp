#include "platform/physics/third_person_character.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/joystick.h"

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
        return;
    }
    if (amount > 1.0f) dir /= amount;
    velocity_ = dir * speed;
    Transform& t = transform();
    t.translate(velocity_ * dt);
    t.turnTowards(dir, turnSpeed * dt);
}

void ThirdPersonCharacter::bind(ClassBuilder<ThirdPersonCharacter>& b) {
    b.field(LS_NAMED(speed)).field(LS_NAMED(turnSpeed));
}

}  // namespace ls
