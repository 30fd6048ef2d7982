#pragma once
// The start of a race: the instruction panel for 3 seconds, a count of whole seconds, "GO!" for
// a second, then `AfterCountDown`. Runs once, from the component's start. With a `Beeper`, each
// number sounds `NumberBeep` and "GO!" sounds `GoBeep` on it (either clip may be left out).

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"
#include "platform/ui/graphics.h"

namespace ls {

class AudioSource;

class CountDownAndRunningController : public Component {
public:
    LS_BINDABLE(CountDownAndRunningController);
    int CountDownTime = 0;  // whole seconds to count; the count uses it up
    Ref<Text> CountDownText;
    EventList AfterCountDown;
    Ref<GameObject> InstructionPanel;
    Ref<AudioSource> Beeper;
    AssetRef<AudioClip> NumberBeep;
    AssetRef<AudioClip> GoBeep;

    void start() override;

    // Started by its name "CountDown".
    Routine CountDown();

private:
    // Plays `clip` from its start on the beeper; silent without either.
    void beep(const AssetRef<AudioClip>& clip);
};

}  // namespace ls
