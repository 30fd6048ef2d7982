/*
 * Keeps a body registered with the PhysicsWorld while it is enabled, and gathers velocity changes
 * and forces for the next physics step.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/physics_world.h"

namespace ls {

RigidBody::~RigidBody() {
    // Null once onDisable has run, so the body is removed only once.
    if (physics_ != nullptr) physics_->remove(*this);
}

void RigidBody::onEnable() {
    if (PhysicsWorld* p = world().system<PhysicsWorld>()) p->add(*this);
}

void RigidBody::onDisable() {
    if (physics_ != nullptr) physics_->remove(*this);
}

void RigidBody::setVelocity(glm::vec3 v) {
    if (isKinematic) return;
    velocity_ = v;
    // velocity() returns the new value at once; the flag marks it as set by code.
    velocitySet_ = true;
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
    if (isKinematic) return;
    angularVelocity_ = w;
    angularVelocitySet_ = true;
}

void RigidBody::addForce(glm::vec3 force, ForceMode mode) {
    // A force on a kinematic body is dropped, not saved for when it turns dynamic.
    if (isKinematic) return;
    // Each mode has its own sum, so two Force calls of 5 along one axis wait as 10.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

void RigidBody::bind(ClassBuilder<RigidBody>& b) {
    b.field(LS_NAMED(mass))
        .field(LS_NAMED(isKinematic))
        .field(LS_NAMED(useGravity))
        .field(LS_NAMED(drag))
        .field(LS_NAMED(angularDrag))
        .property(LS_NAMED(velocity))
        .op("AddForce", [](Self& b, glm::vec3 force) { b.addForce(force); });
}

}  // namespace ls
