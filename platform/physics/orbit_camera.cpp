#include "platform/physics/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/third_person_character.h"

namespace ls {

namespace {

float yawOf(glm::vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

float turnBetween(float from, float to) {
    return std::remainder(to - from, 360.0f);  // -180..180
}

}  // namespace

void OrbitCamera::onEnable() {
    // Shown again (after a cutscene): behind her, as at the start.
    followed_.reset();
}

bool OrbitCamera::jumped(const GameObject& t, glm::vec3 at, float facing) const {
    if (followed_.get() != &t) return true;
    const glm::vec2 moved(at.x - lastAt_.x, at.z - lastAt_.z);
    // A walker that turns fast may turn round by the stick in a frame: that is no jump, or the
    // camera would swing behind her each time she is pushed towards it.
    float turn = kJumpTurn;
    if (const auto* walker = t.getComponent<ThirdPersonCharacter>())
        turn = std::max(turn, walker->turnSpeed * world().time().deltaTime + 1.0f);
    return glm::length(moved) > kJumpDistance || std::abs(turnBetween(lastFacing_, facing)) > turn;
}

// Eases the yaw behind the way the target went since the last frame: by sin(2d) of the angle
// d between the two, so a target going off at a slant draws the camera round fastest, one
// going straight on needs nothing, and one going across the view (d = ±90) or towards the
// camera leaves it where it is.
void OrbitCamera::follow(glm::vec3 at) {
    const float dt = world().time().deltaTime;
    const glm::vec2 moved(at.x - lastAt_.x, at.z - lastAt_.z);
    if (!(dt > 0.0f) || glm::length(moved) < kStandingSpeed * dt) return;
    const float d = turnBetween(yaw_, yawOf({moved.x, 0.0f, moved.y}));
    if (std::abs(d) >= 90.0f) return;
    const float turn = followSpeed * dt * std::sin(glm::radians(2.0f * d));
    yaw_ += std::abs(turn) < std::abs(d) ? turn : d;
    yaw_ = std::remainder(yaw_, 360.0f);
}

void OrbitCamera::lateUpdate() {
    GameObject* t = target.get();
    if (t == nullptr) return;
    const glm::vec3 at = t->transform().position();
    const float facing = yawOf(t->transform().forward());
    const bool fresh = jumped(*t, at, facing);
    if (fresh) {
        yaw_ = facing;
    } else {
        follow(at);
    }
    followed_ = Ref<GameObject>(*t);
    lastAt_ = at;
    lastFacing_ = facing;
    const float a = glm::radians(yaw_);
    const glm::vec3 back(-std::sin(a), 0.0f, -std::cos(a));
    const glm::vec3 pivot = at + glm::vec3(0.0f, kPivotHeight, 0.0f);
    glm::vec3 wanted = at + back * distance + glm::vec3(0.0f, height, 0.0f);
    wanted.y += liftOverWalls(pivot, wanted, fresh);
    transform().setPosition(clearOfWalls(pivot, wanted, fresh));
    transform().lookAt(at);
}

float OrbitCamera::liftOverWalls(glm::vec3 pivot, glm::vec3 wanted, bool fresh) {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (physics == nullptr || !(climb > 0.0f)) return lift_ = 0.0f;
    // The lowest of a few heights from which it sees the target over everything in between
    // (none: as high as it may go, and the wall brings it in from there).
    constexpr int kSteps = 6;
    float needed = climb;
    for (int i = 0; i <= kSteps; ++i) {
        const float lift = climb * static_cast<float>(i) / kSteps;
        if (!physics->castSphere(pivot, wanted + glm::vec3(0.0f, lift, 0.0f), kRadius).hit) {
            needed = lift;
            break;
        }
    }
    // Up at once (a wall must never come between), down gently, and only while still clear.
    if (fresh || needed >= lift_) return lift_ = needed;
    const float lower = std::max(needed, lift_ - kReturnSpeed * world().time().deltaTime);
    const bool clear =
        !physics->castSphere(pivot, wanted + glm::vec3(0.0f, lower, 0.0f), kRadius).hit;
    return lift_ = clear ? lower : needed;
}

glm::vec3 OrbitCamera::clearOfWalls(glm::vec3 pivot, glm::vec3 wanted, bool fresh) {
    const glm::vec3 arm = wanted - pivot;
    const float full = glm::length(arm);
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (physics == nullptr || !(full > 1e-4f)) return wanted;
    const CastResult cast = physics->castSphere(pivot, wanted, kRadius);
    const float clear = cast.hit ? cast.distance / full : 1.0f;
    // In at once (a wall must never come between), out at a walk: passing a post or a corner
    // does not jerk the view. A fresh start stands where it may at once. Kept as a share of the
    // arm, so an arm that grows as the camera climbs does not bring it in.
    reach_ =
        fresh ? clear : std::min(clear, reach_ + kReturnSpeed * world().time().deltaTime / full);
    return pivot + arm * reach_;
}

void OrbitCamera::bind(ClassBuilder<OrbitCamera>& b) {
    b.field(LS_NAMED(target))
        .field(LS_NAMED(distance))
        .field(LS_NAMED(height))
        .field(LS_NAMED(followSpeed))
        .field(LS_NAMED(climb))
        .property(LS_NAMED(yaw));
}

}  // namespace ls
