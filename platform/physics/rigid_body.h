#pragma once
// A body simulated by the physics world. Dynamic bodies fall, take forces and collide, and write
// their pose back to their transform after each step; kinematic bodies (`isKinematic`, switchable
// at run time) are moved by code through their transform and push dynamic ones. The solid
// colliders on the same object make up its shape; triggers on it and colliders on its children
// (without a body of their own) move with it.
//
// Forces are applied at the next physics step: `Force` and `Acceleration` act over that one step
// (and so scale with the step and, for `Force`, with the mass); `Impulse` and `VelocityChange`
// change the velocity at once when the step begins. Fields and forces on a kinematic body do
// nothing until it is dynamic again.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public Component {
public:
    LS_BINDABLE(RigidBody);
    ~RigidBody() override;

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;               // linear: the velocity loses drag × dt of itself per step
    float angularDrag = 0.05f;       // the same for the spin
    glm::bvec3 lockRotation{false};  // world axes the body may not turn about (a car: X and Z)

    // World units per second, as of the last step (plus changes made since).
    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(glm::vec3 v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(glm::vec3 w);
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class BulletWorld;

    PhysicsWorld* physics_ = nullptr;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    // Waiting for the next step.
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingAcceleration_{0.0f};
    glm::vec3 pendingImpulse_{0.0f};
    glm::vec3 pendingVelocityChange_{0.0f};
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
};

}  // namespace ls
