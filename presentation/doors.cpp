#include "presentation/doors.h"

#include "flow/game_manager.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/ui/button.h"

namespace ls {

void DoorAnimate::onTriggerEnter(const Contact& /*other*/) {
    Door->setBool("open", true);
}

void DoorAnimate::onTriggerExit(const Contact& /*other*/) {
    Door->setBool("open", false);
}

void DoorAnimation::onTriggerEnter(const Contact& /*other*/) {
    // In a scene without a level controller (or one without an action button) it only animates.
    if (GameManager* game = GameManager::instance.get()) {
        if (Button* action = game->ActionButton.get()) action->gameObject().setActive(true);
    }
    Animator* animator = Door->gameObject().getComponent<Animator>();
    if (animator == nullptr)
        throw MissingReferenceError(Door->gameObject().path() + " has no Animator");
    animator->setBool("DOOR", true);
}

void DoorAnimate::bind(ClassBuilder<DoorAnimate>& b) {
    b.field(LS_NAMED(Door));
}

void DoorAnimation::bind(ClassBuilder<DoorAnimation>& b) {
    b.field(LS_NAMED(Door));
}

}  // namespace ls
