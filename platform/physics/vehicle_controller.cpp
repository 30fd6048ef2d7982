#include "platform/physics/vehicle_controller.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/joystick.h"
#include "platform/physics/rigid_body.h"

namespace ls {

void VehicleController::start() {
    body_ = gameObject().getComponent<RigidBody>();
    if (RigidBody* b = body_.get()) b->lockRotation = glm::bvec3(true, false, true);
}

void VehicleController::update() {
    RigidBody* body = body_.get();
    if (body == nullptr || body->isKinematic) return;
    Joystick* j = joystick_.get();
    if (j == nullptr || !j->isActiveAndEnabled()) {
        j = Joystick::findActive(world());
        joystick_ = j;
    }
    glm::vec2 in = j != nullptr ? j->input() : glm::vec2(0.0f);
    const float dt = world().time().deltaTime;

    glm::vec3 forward = transform().forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    // Grip: keep the velocity along the facing (and any fall), drop the slide.
    glm::vec3 v = body->velocity();
    if (recoilLeft_ > 0.0f) {
        recoilLeft_ -= dt;
        body->setVelocity(recoilSign_ * bounce * forward + glm::vec3(0.0f, v.y, 0.0f));
        return;
    }
    body->setVelocity(forward * glm::dot(v, forward) + glm::vec3(0.0f, v.y, 0.0f));
    // Forces act per physics step: scale this frame's share so the push is the same at any
    // frame rate.
    body->addForce(forward * (motorForce * in.y * dt / Time::kFixedDeltaTime));
    glm::vec3 w = body->angularVelocity();
    body->setAngularVelocity({w.x, glm::radians(turnSpeed) * in.x, w.z});
}

glm::vec3 VehicleController::motionVelocity() const {
    const RigidBody* body = body_.get();
    return body != nullptr ? body->velocity() : glm::vec3(0.0f);
}

glm::vec2 VehicleController::stickTowards(glm::vec3 target) const {
    const glm::vec3 forward = transform().forward();
    const glm::vec3 to = target - transform().position();
    if (glm::length(glm::vec2(to.x, to.z)) < 1e-4f) return glm::vec2(0.0f);
    // A positive turn about Y swings +Z towards +X: the angle from the nose, that way positive.
    float off = std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z);
    off = std::remainder(off, 2.0f * glm::pi<float>());
    const float turn = glm::clamp(off / glm::radians(45.0f), -1.0f, 1.0f);
    const float throttle = std::abs(off) < glm::radians(90.0f) ? 1.0f : 0.5f;
    return {turn, throttle};
}

void VehicleController::onCollisionEnter(const Contact& /*other*/) {
    RigidBody* body = body_.get();
    if (body == nullptr || body->isKinematic || bounce <= 0.0f) return;
    // Back the way it came: against its motion along the facing.
    recoilSign_ = glm::dot(body->velocity(), transform().forward()) >= 0.0f ? -1.0f : 1.0f;
    recoilLeft_ = recoilTime;
}

void VehicleController::bind(ClassBuilder<VehicleController>& b) {
    b.field(LS_NAMED(motorForce))
        .field(LS_NAMED(turnSpeed))
        .field(LS_NAMED(bounce))
        .field(LS_NAMED(recoilTime));
}

}  // namespace ls
