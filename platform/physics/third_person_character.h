#pragma once
// Walks its object over the ground from the first active Joystick: the stick's x along world +X
// and y along +Z, at `speed` units per second of scaled time, turning to face the way it goes
// at `turnSpeed` degrees per second. Height is never changed. With a PhysicsWorld it walks with
// moveAndSlide (its own CapsuleCollider, or the default capsule): every solid collider that is
// not its own holds it back — walls, furniture, other characters, vehicles, doors while their
// leaf is shut — and it slides along them. With a kinematic RigidBody the physics world follows
// the moves (trigger zones see the character walk in).

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/motion_source.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class Joystick;

class ThirdPersonCharacter : public Component, public MotionSource {
public:
    LS_BINDABLE(ThirdPersonCharacter);
    float speed = 2.0f;
    float turnSpeed = 360.0f;

    void update() override;
    // The last frame's movement, in units per second (what it made of the stick's push).
    glm::vec3 velocity() const { return velocity_; }
    glm::vec3 motionVelocity() const override { return velocity_; }
    // The object whose collider held it back in the last frame's walk, if one did.
    GameObject* heldBy() const { return heldBy_.get(); }

private:
    Joystick* joystick();

    Ref<Joystick> joystick_;
    glm::vec3 velocity_{0.0f};
    Ref<GameObject> heldBy_;
};

}  // namespace ls
