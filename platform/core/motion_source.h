#pragma once
// What moves a character: a component that walks, steers, swims or drives its object reports the
// velocity it gave the object in the last frame, so the animators on the object and below it can
// follow the body (idle while it stands, walking or running as fast as it goes). A body can also
// hold one bool of its followers: a swimmer its "SwimOn" while it strokes, a car its driver's
// "Drive".

#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace ls {

// A bool parameter the animators following a body hold at `value` (where their controller has it).
struct MotionFlag {
    std::string_view parameter;
    bool value = false;
};

class MotionSource {
public:
    // World units per second, as last moved.
    virtual glm::vec3 motionVelocity() const = 0;
    // The bool its followers hold, if it sets one (walkers and steered agents do not).
    virtual std::optional<MotionFlag> motionFlag() const { return std::nullopt; }

protected:
    ~MotionSource() = default;
};

// The nearest live motion source on `object` or one of its ancestors, or null.
class GameObject;
const MotionSource* findMotionSource(const GameObject& object);

}  // namespace ls
