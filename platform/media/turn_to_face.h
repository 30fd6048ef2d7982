#pragma once
// Turns a character on the spot, about the vertical, until it faces a target: for one who must
// face what she works on (the flowerbed she waters) whichever way she walked up to it.
// `Face(target)` starts a turn at `degreesPerSecond`; it ends once she faces the target, or as
// soon as anything else moves her (the player walks off: the stick has her then).

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class TurnToFace : public Component {
public:
    LS_BINDABLE(TurnToFace);
    Ref<GameObject> subject;  // what turns: this component's own object when unset
    float degreesPerSecond = 360.0f;

    void Face(GameObject* target);
    bool turning() const { return target_.get() != nullptr; }

    void update() override;

private:
    GameObject& turned();

    Ref<GameObject> target_;    // the one being turned to, while the turn lasts
    glm::vec3 standing_{0.0f};  // where the subject stood when it was last turned
};

}  // namespace ls
