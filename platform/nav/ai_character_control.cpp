/*
 * Passes the target's current position to the NavAgent each update; the walking itself is the
 * agent's.
 */
#include "platform/nav/ai_character_control.h"

#include "platform/data/class_builder.h"
#include "platform/nav/nav_agent.h"

namespace ls {

void AiCharacterControl::update() {
    GameObject* t = target.get();
    if (t == nullptr) return;
    NavAgent* agent = agent_.get();
    if (agent == nullptr) {
        // Looked up again whenever the stored reference is empty, so an agent added later is still
        // picked up.
        agent = gameObject().getComponent<NavAgent>();
        agent_ = agent;
        if (agent == nullptr) return;
    }
    agent->setDestination(t->transform().position());
}

void AiCharacterControl::bind(ClassBuilder<AiCharacterControl>& b) {
    b.field(LS_NAMED(target)).op("SetTarget", &Self::setTarget);
}

}  // namespace ls
