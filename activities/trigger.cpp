#include "activities/trigger.h"

#include "flow/game_manager.h"

namespace ls {

void Trigger::start() {
    ActButton = GameManager::instance->ActionButton;
}

void Trigger::onTriggerEnter(const Contact& other) {
    if (!other.collider().compareTag("Player")) return;
    ActButton->gameObject().setActive(true);
    ActBtn(ActButton.get());
}

void Trigger::onTriggerExit(const Contact& other) {
    if (!other.collider().compareTag("Player")) return;
    ActButton->gameObject().setActive(false);
    Exit.raise();
}

void Trigger::ActBtn(Button* /*newActBtn*/) {
    ActButton->onClick.removeAllListeners();
    Ref<Trigger> self(this);
    ActButton->onClick.addListener([self] {
        // A zone destroyed since it was bound has nothing left to do.
        if (Trigger* zone = self.get()) zone->CallingInvoking();
    });
}

void Trigger::CallingInvoking() {
    startRoutine("InvoKing", InvoKing());
    // Whatever EnterTrigger did to the button, it is hidden once the press is handled.
    ActButton->gameObject().setActive(false);
}

Routine Trigger::InvoKing() {
    ActButton->gameObject().setActive(false);
    EnterTrigger.raise();
    co_await wait(waitTime);
    Wait.raise();
}

}  // namespace ls
