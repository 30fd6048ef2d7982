#pragma once
// Turns its object to face a target every frame, after the per-frame work: a cutscene camera
// aimed at a focus point that a timeline moves along with the camera.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class LookAt : public Component {
public:
    LS_BINDABLE(LookAt);
    Ref<GameObject> target;

    void lateUpdate() override;
};

}  // namespace ls
