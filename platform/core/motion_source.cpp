/*
 * Walks up from an object through its parents until one has a MotionSource, so the nearest wins.
 */
#include "platform/core/motion_source.h"

#include "platform/core/game_object.h"

namespace ls {

const MotionSource* findMotionSource(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const MotionSource* m = o->getComponent<MotionSource>()) return m;
    }
    return nullptr;
}

}  // namespace ls
