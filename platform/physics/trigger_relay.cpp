/*
 * Raises its Entered or Exited event list when a visitor passes the tag test.
 */
#include "platform/physics/trigger_relay.h"

#include "platform/core/contact.h"
#include "platform/core/game_object.h"
#include "platform/data/class_builder.h"

namespace ls {

bool TriggerRelay::matches(const Contact& other) const {
    if (tag.empty()) return true;
    if (other.collider().compareTag(tag)) return true;
    // Reached when the collider's own object lacks the tag: an untagged child collider still
    // matches through its tagged body, and a visitor without a body does not.
    const GameObject* body = other.body();
    return body != nullptr && body->compareTag(tag);
}

void TriggerRelay::onTriggerEnter(const Contact& other) {
    if (matches(other)) Entered.raise();
}

void TriggerRelay::onTriggerExit(const Contact& other) {
    if (matches(other)) Exited.raise();
}

void TriggerRelay::bind(ClassBuilder<TriggerRelay>& b) {
    b.field(LS_NAMED(tag)).field(LS_NAMED(Entered)).field(LS_NAMED(Exited));
}

}  // namespace ls
