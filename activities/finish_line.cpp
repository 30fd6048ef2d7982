/*
 * Settles a race by the tag of the first racer to enter, with isfinish as the latch that keeps
 * later arrivals from opening a second panel.
 */
#include "activities/finish_line.h"

#include "activities/level.h"
#include "activities/zone_check.h"
#include "platform/data/class_builder.h"

namespace ls {

void FinishLineScript::onTriggerEnter(const Contact& contact) {
    // Raised before the latch is set, so listeners still see isfinish as it was.
    OnEnter.raise();
    const GameObject& other = contact.collider();
    if (other.compareTag("p1") && !isfinish) {
        isfinish = true;
        Level::current->loosePanel->setActive(true);
    }
    if (other.compareTag("Player") && !isfinish) {
        isfinish = true;
        Level::current->winPanel->setActive(true);
    }
}

void FinishLineScript::bind(ClassBuilder<FinishLineScript>& b) {
    b.hookEffect(kIsAZone, nullptr, {});
    b.field(LS_NAMED(OnEnter)).field(LS_NAMED(finishLine)).field(LS_NAMED(isfinish));
}

}  // namespace ls
