#pragma once
// Steers the NavAgent on its object towards `target`: the agent's destination becomes the
// target's position every frame. Without a target the agent keeps its last destination.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class NavAgent;

class AiCharacterControl : public Component {
public:
    LS_BINDABLE(AiCharacterControl);
    Ref<GameObject> target;

    void setTarget(Ref<GameObject> newTarget) { target = std::move(newTarget); }
    void update() override;

private:
    Ref<NavAgent> agent_;
};

}  // namespace ls
