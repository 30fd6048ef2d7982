/*
 * Moves the object in a straight line over the ground, one step per update, and turns it to match.
 * setDestination only records the goal; update does the walking and leaves the goal set on
 * arrival, so the agent sets off again if it is pushed out of range.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/physics_world.h"

namespace ls {

namespace {

glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void NavAgent::setDestination(glm::vec3 destination) {
    destination_ = destination;
    hasDestination_ = true;
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    return glm::length(flat(destination_ - transform().position()));
}

void NavAgent::update() {
    // Cleared before the early returns, so a waiting or arrived agent reports no motion.
    velocity_ = glm::vec3(0.0f);
    const float dt = world().time().deltaTime;
    if (!hasDestination_ || isStopped || dt <= 0.0f || speed <= 0.0f) return;
    glm::vec3 toGo = flat(destination_ - transform().position());
    float distance = glm::length(toGo);
    // The tiny limit matters when stoppingDistance is 0: it keeps the division below from dividing
    // by zero.
    if (distance <= stoppingDistance || distance < 1e-5f) return;
    glm::vec3 dir = toGo / distance;
    // Capped so it cannot overshoot: at speed 3.5 and 0.02 s the step is 0.07, but with 0.05 left
    // it is 0.05.
    float step = std::min(speed * dt, distance);
    Transform& t = transform();
    const glm::vec3 from = t.position();
    glm::vec3 moved = dir * step;
    PhysicsWorld* physics = collides ? world().system<PhysicsWorld>() : nullptr;
    if (physics != nullptr)
        moved = physics->moveAndSlide(gameObject(), SweepCapsule::of(gameObject()), from, moved)
                    .position -
                from;
    t.setPosition(from + moved);
    // It faces the way it really goes: along a wall it slides along, at its target when held.
    const float got = glm::length(moved);
    if (got > 1e-5f) dir = moved / got;
    glm::vec3 f = flat(t.forward());
    float yaw = glm::degrees(std::atan2(dir.x, dir.z)) - glm::degrees(std::atan2(f.x, f.z));
    // Wrapped to the short way: from -170 to 170 the difference is 340, applied as -20.
    t.rotateY(std::remainder(yaw, 360.0f));
    velocity_ = moved / dt;
}

void NavAgent::bind(ClassBuilder<NavAgent>& b) {
    b.field(LS_NAMED(speed))
        .field(LS_NAMED(stoppingDistance))
        .field(LS_NAMED(isStopped))
        .field(LS_NAMED(collides))
        .property(LS_NAMED(remainingDistance))
        .op("SetDestination", &Self::setDestination)
        .op("ResetPath", &Self::resetPath);
}

}  // namespace ls
