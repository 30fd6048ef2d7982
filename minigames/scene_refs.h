#pragma once
// Reaching the parts of referenced scene objects that the mini-games drive. A part that is not
// there fails the way an unset reference does, so the hook or routine step is logged and ends.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace ls {

// The first live T on the referenced object.
template <typename T>
T& partOf(const Ref<GameObject>& obj, const char* what) {
    T* part = obj->getComponent<T>();
    if (part == nullptr) throw MissingReferenceError(obj->path() + " has no " + what);
    return *part;
}

// The first live T on the object of a referenced component.
template <typename T, typename C>
T& partBeside(const Ref<C>& component, const char* what) {
    GameObject& obj = component->gameObject();
    T* part = obj.getComponent<T>();
    if (part == nullptr) throw MissingReferenceError(obj.path() + " has no " + what);
    return *part;
}

}  // namespace ls
