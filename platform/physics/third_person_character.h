#pragma once
// Walks its object over the ground from the first active Joystick, the stick read in screen
// terms: up walks away from the camera that shows it, right towards the screen's right (with no
// camera, up is world +Z and right +X). It walks at `speed` units per second of scaled time,
// turning to face the way it goes at `turnSpeed` degrees per second. Height is never changed.
// With a PhysicsWorld it walks with moveAndSlide (its own CapsuleCollider, or the default
// capsule): every solid collider that is not its own holds it back — walls, furniture, other
// characters, vehicles, doors while their leaf is shut — and it slides along them. With a
// kinematic RigidBody the physics world follows the moves (trigger zones see the character walk
// in).

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/motion_source.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class Joystick;
class World;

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

    // The yaw (degrees about Y, 0 looking along +Z) the stick is read in: that of the camera
    // shown now, or 0 with none.
    static float viewYaw(const World& world);
    // The ground direction (y 0) a stick push walks when seen at `viewYaw`; as long as the push.
    static glm::vec3 walkDirection(glm::vec2 push, float viewYaw);
    // The stick push that walks along the ground direction `direction` seen at `viewYaw`; as long
    // as the direction's horizontal part (so walkDirection(pushFor(d, y), y) is d on the ground).
    static glm::vec2 pushFor(glm::vec3 direction, float viewYaw);

private:
    Joystick* joystick();

    Ref<Joystick> joystick_;
    glm::vec3 velocity_{0.0f};
    Ref<GameObject> heldBy_;
};

}  // namespace ls
