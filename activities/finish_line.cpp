#include "activities/finish_line.h"

#include "flow/game_manager.h"

namespace ls {

void FinishLineScript::onTriggerEnter(const Contact& contact) {
    OnEnter.raise();
    const GameObject& other = contact.collider();
    if (other.compareTag("p1") && !isfinish) {
        isfinish = true;
        GameManager::instance->loosePanel->setActive(true);
    }
    if (other.compareTag("Player") && !isfinish) {
        isfinish = true;
        GameManager::instance->winPanel->setActive(true);
    }
}

}  // namespace ls
