#pragma once
// A trigger zone of an activity: the player walking in shows the shared action button and binds
// its click to this zone; a press hides the button, raises `EnterTrigger` at once and `Wait`
// `waitTime` seconds later; walking out hides the button and raises `Exit`.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"
#include "platform/ui/button.h"

namespace ls {

class Trigger : public Component {
public:
    LS_BINDABLE(Trigger);
    EventList EnterTrigger;
    EventList Wait;
    EventList Exit;
    float waitTime = 0.0f;

    void start() override;
    void onTriggerEnter(const Contact& other) override;
    void onTriggerExit(const Contact& other) override;

    // Binds the action button's click to this zone, replacing any zone bound before. The
    // argument is not used: the button is always the level's action button.
    void ActBtn(Button* newActBtn);
    // What a press of the bound button does.
    void CallingInvoking();
    Routine InvoKing();

    // The action button this zone took from the level.
    const Ref<Button>& actionButton() const { return ActButton; }

private:
    Ref<Button> ActButton;
};

}  // namespace ls
