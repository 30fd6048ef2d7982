#pragma once
// Drives a dynamic RigidBody on the same object from the first active Joystick, for chases: the
// stick's y pushes it along its facing with up to `motorForce`, x turns it about Y at up to
// `turnSpeed` degrees per second. The body is kept upright, and its wheels grip: sideways
// sliding is taken out each frame. Hitting something solid throws it back at `bounce` units per
// second (against its motion) for `recoilTime` seconds, deaf to the stick (0 turns that off): a car
// rams, backs off, and can ram again, and one whose collider sits on a child (a follower, with no
// contact response of its own) still does not drive through walls. Whoever sits below it (a
// character placed in the car) follows it as its motion source: the car's speed, and "Drive" held.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/motion_source.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class Joystick;
class RigidBody;

class VehicleController : public Component, public MotionSource {
public:
    LS_BINDABLE(VehicleController);
    float motorForce = 20.0f;
    float turnSpeed = 90.0f;
    float bounce = 0.0f;
    float recoilTime = 0.4f;

    void start() override;
    void update() override;
    void onCollisionEnter(const Contact& other) override;

    // The stick a driver would hold to head this car at `target` (seen from above): turn in
    // proportion to the angle off the nose (full at 45°), full throttle while the target is
    // ahead, half while turning round to it.
    glm::vec2 stickTowards(glm::vec3 target) const;

    glm::vec3 motionVelocity() const override;
    std::optional<MotionFlag> motionFlag() const override { return MotionFlag{"Drive", true}; }

private:
    Ref<Joystick> joystick_;
    Ref<RigidBody> body_;
    float recoilLeft_ = 0.0f;
    float recoilSign_ = -1.0f;
};

}  // namespace ls
