#include "platform/media/animation_system.h"

#include <algorithm>

#include "platform/core/guarded.h"
#include "platform/core/motion_source.h"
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

namespace {

// An animator with states whose controller has a float "Speed" follows the body it belongs to: the
// horizontal speed of the nearest motion source on its object or above it (a walking player, an
// agent steered to a target, a swimmer, a car), so walking, running and swimming play as fast as
// the body goes; and the bool the body sets, where the controller has it (a swimmer's strokes, a
// car's driver sitting at the wheel).
void followMotion(Animator& a) {
    if (a.currentState().empty() || a.parameterKind("Speed") != AnimatorParamKind::Float) return;
    const MotionSource* m = findMotionSource(a.gameObject());
    if (m == nullptr) return;
    const glm::vec3 v = m->motionVelocity();
    a.setFloat("Speed", glm::length(glm::vec2(v.x, v.z)));
    if (const std::optional<MotionFlag> flag = m->motionFlag();
        flag && a.parameterKind(flag->parameter) == AnimatorParamKind::Bool)
        a.setBool(flag->parameter, flag->value);
}

}  // namespace

void AnimationSystem::animate(World& world) {
    const float dt = world.time().deltaTime;
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        logErrors(
            [&] {
                followMotion(*a);
                a->evaluate(dt);
            },
            [&] { return a->describe() + ": Animate"; });
    }
}

}  // namespace ls
