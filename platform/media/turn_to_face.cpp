/*
 * Face stores the target and the subject's position, and update then turns the subject a little
 * each frame. Clearing the target is what ends a turn, so `turning` follows from it.
 */
#include "platform/media/turn_to_face.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {

namespace {

// Within this of facing it (degrees) the turn is done; moved further than this (units), the
// subject is someone else's to move.
constexpr float kFacingDegrees = 0.5f;
constexpr float kMovedDistance = 1e-3f;

}  // namespace

GameObject& TurnToFace::turned() {
    GameObject* s = subject.get();
    return s != nullptr ? *s : gameObject();
}

void TurnToFace::Face(GameObject* target) {
    if (target == nullptr) throw MissingReferenceError("no target to face");
    target_ = Ref<GameObject>(*target);
    standing_ = turned().transform().position();
}

void TurnToFace::update() {
    const GameObject* target = target_.get();
    if (target == nullptr) return;
    Transform& t = turned().transform();
    // Compared with the position taken in Face, not last frame's, so slow drift adds up and ends
    // the turn too.
    if (glm::distance(t.position(), standing_) > kMovedDistance) {
        target_ = {};
        return;
    }
    const glm::vec3 to = target->transform().position() - t.position();
    const glm::vec3 f = t.forward();
    // The remainder picks the short way round: headings of -170 and 170 differ by -340, which
    // becomes 20.
    const float off =
        std::remainder(glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z)), 360.0f);
    // A target straight above or below gives no heading to turn to.
    if (std::abs(off) <= kFacingDegrees || to.x * to.x + to.z * to.z < 1e-8f) {
        target_ = {};
        return;
    }
    t.turnTowards(to, degreesPerSecond * world().time().deltaTime);
}

void TurnToFace::bind(ClassBuilder<TurnToFace>& b) {
    b.field(LS_NAMED(subject))
        .field(LS_NAMED(degreesPerSecond))
        .op(LS_NAMED(Face))
        .property(LS_NAMED(turning));
}

}  // namespace ls
