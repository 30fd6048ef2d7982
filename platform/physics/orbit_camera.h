#pragma once
// A camera rig that follows `target` after everything has moved (late update): `distance` back
// from it along the rig's own yaw, `height` above it, looking at it. It starts behind the way
// the target faces, and again whenever it is shown, given a new target, or the target jumps (a
// teleport, a turn round in one go). Otherwise its yaw is its own: it never turns while the
// target stands or turns on the spot, so a held stick keeps pointing the same way on screen.
// While the target moves away from it, it swings round behind the way it goes at up to
// `followSpeed` degrees a second — most when the target walks off at a slant, not at all when
// it walks straight across the view or towards the camera. A wall (any fixed solid collider)
// between the target and the camera's place brings the camera in, in front of the wall, so it
// never looks through a wall or from inside a closed shape; it goes back out gently once the way
// is clear. Given room to `climb`, it first rises (up to that much above `height`) to look over
// what stands behind the target — a car's camera over the roofs beside the road — and comes
// in only where rising does not clear the way; it settles back down gently.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class OrbitCamera : public Component {
public:
    LS_BINDABLE(OrbitCamera);
    Ref<GameObject> target;
    float distance = 4.0f;
    float height = 2.0f;
    float followSpeed = 30.0f;  // degrees a second; 0 keeps the yaw it started with
    float climb = 0.0f;         // how much higher than `height` it may rise over a wall

    // The camera looks out from this far above the target's position (a head's height: a low
    // wall or fence she stands against never brings it in), and keeps this far clear of walls
    // (more than its near plane).
    static constexpr float kPivotHeight = 1.6f;
    static constexpr float kRadius = 0.2f;
    // How fast it goes back out once nothing stands in the way, in units a second.
    static constexpr float kReturnSpeed = 4.0f;
    // A target that moves further than this in one frame, or turns by more (and by more than
    // its ThirdPersonCharacter's turnSpeed allows), has jumped.
    static constexpr float kJumpDistance = 3.0f;
    static constexpr float kJumpTurn = 90.0f;
    // Slower than this (units a second) the target stands: the yaw stays.
    static constexpr float kStandingSpeed = 0.1f;

    // The yaw it looks along (degrees about Y, 0 along +Z).
    float yaw() const { return yaw_; }

    void onEnable() override;
    void lateUpdate() override;

private:
    // Whether the target is a new one, or has jumped, since the last frame.
    bool jumped(const GameObject& t, glm::vec3 at, float facing) const;
    void follow(glm::vec3 at);
    // How much it rises over what stands between the pivot and `wanted` this frame.
    float liftOverWalls(glm::vec3 pivot, glm::vec3 wanted, bool fresh);
    // Where the camera may stand on the way from the target's pivot to `wanted`.
    glm::vec3 clearOfWalls(glm::vec3 pivot, glm::vec3 wanted, bool fresh);

    Ref<GameObject> followed_;  // the target last frame's state is for, if it was shown
    glm::vec3 lastAt_{0.0f};    // where the target was
    float lastFacing_ = 0.0f;   // the yaw it faced
    float yaw_ = 0.0f;
    float reach_ = 0.0f;  // how far out along its arm it stood last frame (0..1)
    float lift_ = 0.0f;   // how far above `height` it stood last frame
};

}  // namespace ls
