/*
 * Copies an animator's bool parameter, possibly inverted, onto a target's active flag once a
 * frame.
 */
#include "platform/media/show_while_bool.h"

#include "platform/data/class_builder.h"

namespace ls {

void ShowWhileBool::lateUpdate() {
    Animator* a = animator.get();
    GameObject* t = target.get();
    if (a == nullptr || t == nullptr || !a->hasParameter(parameter)) return;
    // The comparison flips the value when `invert` is set: true with `invert` gives hidden, false
    // with `invert` gives shown.
    const bool shown = a->getBool(parameter) != invert;
    if (t->activeSelf() != shown) t->setActive(shown);
}

void ShowWhileBool::bind(ClassBuilder<ShowWhileBool>& b) {
    b.field(LS_NAMED(animator))
        .field(LS_NAMED(parameter))
        .field(LS_NAMED(target))
        .field(LS_NAMED(invert));
}

}  // namespace ls
