/*
 * Runs a zone's cycle around the one action button its level lends out: contacts show or hide the
 * button, a press reaches this zone through a listener, and a coroutine spreads the two events
 * over time. Since the button is shared, whichever zone bound it last receives the press.
 */
#include "activities/trigger.h"

#include "activities/level.h"
#include "activities/zone_check.h"
#include "platform/data/class_builder.h"

namespace ls {

void Trigger::start() {
    // Contacts use this cached reference, so the level must be current and hold its button before
    // any zone starts.
    ActButton = Level::current->ActionButton;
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
    // Without this, a press would also run zones visited earlier, and entering the same zone twice
    // would run it twice.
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
    // Walking out does not stop the wait: onTriggerExit cancels nothing, so Wait can be raised
    // after Exit.
    co_await wait(waitTime);
    Wait.raise();
}

void Trigger::bind(ClassBuilder<Trigger>& b) {
    b.hookEffect(kIsAZone, nullptr, {});
    b.field(LS_NAMED(EnterTrigger))
        .field(LS_NAMED(Wait))
        .field(LS_NAMED(Exit))
        .field(LS_NAMED(waitTime))
        .op(LS_NAMED(ActBtn))
        .op(LS_NAMED(CallingInvoking))
        .property("ActButton", [](const Self& t) { return t.actionButton(); });
}

}  // namespace ls
