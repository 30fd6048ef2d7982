#include "platform/media/animation_system.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/animator.h"

namespace ls {

void AnimationSystem::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it != animators_.end()) animators_.erase(it);
}

void AnimationSystem::animate(World& world) {
    const float dt = world.time().deltaTime;
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        try {
            a->evaluate(dt);
        } catch (const std::exception& e) {
            log::error("{}: Animate: {}", a->describe(), e.what());
        }
    }
}

}  // namespace ls
