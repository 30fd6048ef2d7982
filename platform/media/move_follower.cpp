/*
 * Derives a velocity from how far the object moved since the last frame and, if asked, turns the
 * object along it.
 */
#include "platform/media/move_follower.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {

void MoveFollower::onEnable() {
    // Starting from the current position keeps movement made while disabled from counting as
    // speed.
    last_ = transform().position();
    velocity_ = glm::vec3(0.0f);
}

void MoveFollower::lateUpdate() {
    const float dt = world().time().deltaTime;
    const glm::vec3 now = transform().position();
    const glm::vec3 moved = now - last_;
    last_ = now;
    velocity_ = glm::vec3(0.0f);
    if (dt <= 0.0f) return;
    const glm::vec3 v = moved / dt;
    // Height is left out, so a fast fall is no jump. Moving 0.5 units sideways in 0.02 s is 25
    // units per second, over the default limit of 12.
    if (glm::length(glm::vec2(v.x, v.z)) > jumpSpeed) return;
    velocity_ = v;
    if (faceMotion && glm::length(glm::vec2(v.x, v.z)) > 0.05f)
        transform().turnTowards(v, turnSpeed * dt);
}

void MoveFollower::bind(ClassBuilder<MoveFollower>& b) {
    b.field(LS_NAMED(faceMotion)).field(LS_NAMED(turnSpeed)).field(LS_NAMED(jumpSpeed));
}

}  // namespace ls
