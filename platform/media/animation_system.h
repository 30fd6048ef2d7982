#pragma once
// Evaluates every enabled animator once a frame, in scaled time, after routines and delayed calls
// and before late update, so the window, scenarios and the bot all see the same pose.

#include <vector>

#include "platform/core/system.h"

namespace ls {

class Animator;

class AnimationSystem : public System {
public:
    void add(Animator& animator);
    void remove(Animator& animator);
    std::size_t size() const { return animators_.size(); }

    void animate(World& world) override;

private:
    std::vector<Animator*> animators_;  // in the order they were enabled
};

}  // namespace ls
