#pragma once
// Keeps its object where another one carries it: every frame, once the animators have posed the
// target (a hand of a rig, say), the object takes the target's world position and rotation,
// moved by `offset` along the target's own axes and turned by `rotation` (degrees, applied Z,
// then X, then Y, like a scene's). Its own scale stays its own. For a prop a character picks up
// and puts down: show the follower to pick it up, hide it to put it down.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class FollowTransform : public Component {
public:
    LS_BINDABLE(FollowTransform);
    Ref<GameObject> target;
    glm::vec3 offset{0.0f};
    glm::vec3 rotation{0.0f};

    // After the animators, so it follows this frame's pose; a missing target leaves it be.
    void lateUpdate() override;
};

}  // namespace ls
