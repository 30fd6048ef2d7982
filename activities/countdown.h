#pragma once
// The start of a race: the instruction panel for 3 seconds, a count of whole seconds, "GO!" for
// a second, then `AfterCountDown`. Runs once, from the component's start.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"
#include "platform/ui/graphics.h"

namespace ls {

class CountDownAndRunningController : public Component {
public:
    LS_BINDABLE(CountDownAndRunningController);
    int CountDownTime = 0;  // whole seconds to count; the count uses it up
    Ref<Text> CountDownText;
    EventList AfterCountDown;
    Ref<GameObject> InstructionPanel;

    void start() override;

    // Started by its name "CountDown".
    Routine CountDown();
};

}  // namespace ls
