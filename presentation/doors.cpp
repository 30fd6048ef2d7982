/*
 * Trigger zones that work a door through a bool on its animator. DoorAnimate sets it on entry and
 * clears it on exit, while DoorAnimation only sets its own on entry and also brings up the level's
 * action button. Neither looks at what touched the zone.
 */
#include "presentation/doors.h"

#include "activities/level.h"
#include "activities/zone_check.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/ui/button.h"

namespace ls {

void DoorAnimate::onTriggerEnter(const Contact& /*other*/) {
    Door->setBool("open", true);
}

void DoorAnimate::onTriggerExit(const Contact& /*other*/) {
    Door->setBool("open", false);
}

void DoorAnimation::onTriggerEnter(const Contact& /*other*/) {
    // In a scene without a level (or a level without an action button) it only animates.
    if (Level* level = Level::current.get()) {
        if (Button* action = level->ActionButton.get()) action->gameObject().setActive(true);
    }
    // The animator is looked up on the door's object at each entry, and its absence throws an
    // error naming that object.
    Animator* animator = Door->gameObject().getComponent<Animator>();
    if (animator == nullptr)
        throw MissingReferenceError(Door->gameObject().path() + " has no Animator");
    animator->setBool("DOOR", true);
}

void DoorAnimate::bind(ClassBuilder<DoorAnimate>& b) {
    // The name declared here repeats the one the handlers pass to setBool, so the two must be
    // changed together.
    b.field(LS_NAMED(Door))
        .hookEffect(kSetsBool, &onField<&Self::Door>, "open")
        .hookEffect(kIsAZone, nullptr, {});
}

void DoorAnimation::bind(ClassBuilder<DoorAnimation>& b) {
    b.field(LS_NAMED(Door))
        .hookEffect(kSetsBool, &onField<&Self::Door>, "DOOR")
        .hookEffect(kIsAZone, nullptr, {});
}

}  // namespace ls
