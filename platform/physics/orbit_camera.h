#pragma once
// A camera rig that follows `target` after everything has moved (late update): `distance`
// behind the way the target faces, `height` above it, looking at it. A wall (any fixed solid
// collider) between the target and that place brings the camera in, in front of the wall, so it
// never looks through a wall or from inside a closed shape; it goes back out gently once the way
// is clear.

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

    // The camera looks out from this far above the target's position (a head's height: a low
    // wall or fence she stands against never brings it in), and keeps this far clear of walls
    // (more than its near plane).
    static constexpr float kPivotHeight = 1.6f;
    static constexpr float kRadius = 0.2f;
    // How fast it goes back out once nothing stands in the way, in units a second.
    static constexpr float kReturnSpeed = 4.0f;

    void lateUpdate() override;

private:
    // Where the camera may stand on the way from the target's pivot to `wanted`.
    glm::vec3 clearOfWalls(glm::vec3 pivot, glm::vec3 wanted);

    Ref<GameObject> followed_;  // the target `reach_` was measured for
    float reach_ = 0.0f;        // how far out from the pivot it stood last frame
};

}  // namespace ls
