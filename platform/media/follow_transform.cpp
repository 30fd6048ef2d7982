/*
 * Places an object at a target's world pose each frame, with an offset and an extra turn given in
 * the target's own frame.
 */
#include "platform/media/follow_transform.h"

#include "platform/core/transform.h"
#include "platform/data/class_builder.h"

namespace ls {

void FollowTransform::lateUpdate() {
    const GameObject* carrier = target.get();
    if (carrier == nullptr) return;
    const Transform& at = carrier->transform();
    const glm::quat turn = Transform::fromEuler(rotation);
    // The target's scale does not stretch the offset. With the target turned 180 degrees about Y,
    // an offset of (1, 0, 0) lands one unit towards world -X.
    transform().setPosition(at.position() + at.rotation() * offset);
    transform().setRotation(at.rotation() * turn);
}

void FollowTransform::bind(ClassBuilder<FollowTransform>& b) {
    b.field(LS_NAMED(target)).field(LS_NAMED(offset)).field(LS_NAMED(rotation));
}

}  // namespace ls
