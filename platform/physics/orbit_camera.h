#pragma once
// A camera rig that follows `target` after everything has moved (late update): `distance`
// behind the way the target faces, `height` above it, looking at it.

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

    void lateUpdate() override;
};

}  // namespace ls
