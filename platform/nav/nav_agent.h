#pragma once
// A navigation agent: walks its object straight towards a destination over the ground (its
// height is kept) at `speed` units per second of scaled time, facing the way it walks, and
// stops once it is within `stoppingDistance`. The level's walkable space is open ground: there
// is no mesh to path around. With `collides` set it walks as the player does
// (PhysicsWorld::moveAndSlide with its own capsule): walls and other solid colliders hold it and
// it slides along them, so it goes round a car or a corner in its way instead of through it.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/motion_source.h"
#include "platform/data/bind.h"

namespace ls {

class NavAgent : public Component, public MotionSource {
public:
    LS_BINDABLE(NavAgent);
    float speed = 3.5f;
    float stoppingDistance = 0.0f;
    bool isStopped = false;  // holds the agent where it is, keeping its destination
    bool collides = false;   // solid colliders hold it (it slides along them)

    void setDestination(glm::vec3 destination);
    void resetPath() { hasDestination_ = false; }
    bool hasDestination() const { return hasDestination_; }
    glm::vec3 destination() const { return destination_; }
    // Horizontal distance to the destination; 0 without one.
    float remainingDistance() const;
    // Within stoppingDistance of its destination (or without one).
    bool arrived() const { return remainingDistance() <= stoppingDistance; }
    // The last frame's movement, in units per second.
    glm::vec3 velocity() const { return velocity_; }
    glm::vec3 motionVelocity() const override { return velocity_; }

    void update() override;

private:
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    bool hasDestination_ = false;
};

}  // namespace ls
