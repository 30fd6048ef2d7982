#pragma once
// A motion source for a character that something else moves (a cutscene's move tracks, an event
// list snapping it to a marker): its velocity is how fast its object went over the last frame, so
// the animators on it and below it walk and run as fast as it is moved, and, unless told not to,
// it turns about Y to face the way it goes. A change faster than `jumpSpeed` is a jump (a snap to
// a marker, a cutscene skipped to its end): it neither walks nor turns.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/motion_source.h"
#include "platform/data/bind.h"

namespace ls {

class MoveFollower : public Component, public MotionSource {
public:
    LS_BINDABLE(MoveFollower);
    bool faceMotion = true;
    float turnSpeed = 540.0f;  // degrees per second
    float jumpSpeed = 12.0f;   // units per second

    glm::vec3 motionVelocity() const override { return velocity_; }

    void onEnable() override;
    // After the per-frame work that moves it (timelines play in the per-frame pass).
    void lateUpdate() override;

private:
    glm::vec3 last_{0.0f};
    glm::vec3 velocity_{0.0f};
};

}  // namespace ls
