#pragma once
// What moves a character: a component that walks, steers or swims its object reports the velocity
// it gave the object in the last frame, so the animators on the object and below it can follow
// the body (idle while it stands, walking or running as fast as it goes).

#include <glm/glm.hpp>

namespace ls {

class MotionSource {
public:
    // World units per second, as last moved.
    virtual glm::vec3 motionVelocity() const = 0;

protected:
    ~MotionSource() = default;
};

// The nearest live motion source on `object` or one of its ancestors, or null.
class GameObject;
const MotionSource* findMotionSource(const GameObject& object);

}  // namespace ls
