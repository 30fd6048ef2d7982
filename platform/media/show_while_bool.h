#pragma once
// Keeps an object shown exactly while an animator's bool parameter is set (or, with `invert`,
// while it is clear): the plain way for an animator-driven panel ("Open") or door leaf to appear
// and go, checked once a frame after the per-frame work.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"
#include "platform/media/animator.h"

namespace ls {

class ShowWhileBool : public Component {
public:
    LS_BINDABLE(ShowWhileBool);
    Ref<Animator> animator;
    std::string parameter;
    Ref<GameObject> target;
    bool invert = false;

    void lateUpdate() override;
};

}  // namespace ls
