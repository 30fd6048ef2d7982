#pragma once
// Drives a dynamic RigidBody on the same object from the first active Joystick, for chases: the
// stick's y pushes it along its facing with up to `motorForce`, x turns it about Y at up to
// `turnSpeed` degrees per second. The body is kept upright, and its wheels grip: sideways
// sliding is taken out each frame.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace ls {

class Joystick;
class RigidBody;

class VehicleController : public Component {
public:
    float motorForce = 20.0f;
    float turnSpeed = 90.0f;

    void start() override;
    void update() override;

private:
    Ref<Joystick> joystick_;
    Ref<RigidBody> body_;
};

}  // namespace ls
