#pragma once
// Keeps an object shown exactly while an animator's bool parameter is set: the plain way for an
// animator-driven panel ("Open") to appear and go, checked once a frame after the per-frame work.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/media/animator.h"

namespace ls {

class ShowWhileBool : public Component {
public:
    Ref<Animator> animator;
    std::string parameter;
    Ref<GameObject> target;

    void lateUpdate() override;
};

}  // namespace ls
