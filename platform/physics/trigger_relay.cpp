#include "platform/physics/trigger_relay.h"

#include "platform/core/contact.h"
#include "platform/core/game_object.h"

namespace ls {

bool TriggerRelay::matches(const Contact& other) const {
    if (tag.empty()) return true;
    if (other.collider().compareTag(tag)) return true;
    const GameObject* body = other.body();
    return body != nullptr && body->compareTag(tag);
}

void TriggerRelay::onTriggerEnter(const Contact& other) {
    if (matches(other)) Entered.raise();
}

void TriggerRelay::onTriggerExit(const Contact& other) {
    if (matches(other)) Exited.raise();
}

}  // namespace ls
