#include "platform/media/show_while_bool.h"

namespace ls {

void ShowWhileBool::lateUpdate() {
    Animator* a = animator.get();
    GameObject* t = target.get();
    if (a == nullptr || t == nullptr || !a->hasParameter(parameter)) return;
    const bool shown = a->getBool(parameter) != invert;
    if (t->activeSelf() != shown) t->setActive(shown);
}

}  // namespace ls
