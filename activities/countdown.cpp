/*
 * Plays the whole start sequence as one routine whose waits set the pace, with the label and the
 * optional sounds updated between them. The panel and the label have to be set, while the beeper
 * and its clips are tested before use.
 */
#include "activities/countdown.h"

#include "platform/data/class_builder.h"
#include "platform/media/audio.h"

#include <string>

namespace ls {

void CountDownAndRunningController::start() {
    startRoutine("CountDown", CountDown());
}

Routine CountDownAndRunningController::CountDown() {
    InstructionPanel->setActive(true);
    co_await wait(3.0f);
    InstructionPanel->setActive(false);
    // A count of 3 shows 3, 2, 1 and leaves the field at 0; 0 or less goes straight to "GO!".
    while (CountDownTime >= 1) {
        CountDownText->text = std::to_string(CountDownTime);
        beep(NumberBeep);
        co_await wait(1.0f);
        --CountDownTime;
    }
    CountDownText->text = "GO!";
    beep(GoBeep);
    co_await wait(1.0f);
    CountDownText->gameObject().setActive(false);
    AfterCountDown.raise();
}

void CountDownAndRunningController::beep(const AssetRef<AudioClip>& clip) {
    AudioSource* source = Beeper.get();
    if (source == nullptr || !clip) return;
    source->clip = clip;
    source->play();
}

void CountDownAndRunningController::bind(ClassBuilder<CountDownAndRunningController>& b) {
    b.field(LS_NAMED(CountDownTime))
        .field(LS_NAMED(CountDownText))
        .field(LS_NAMED(AfterCountDown))
        .field(LS_NAMED(InstructionPanel))
        .field(LS_NAMED(Beeper))
        .field(LS_NAMED(NumberBeep))
        .field(LS_NAMED(GoBeep));
}

}  // namespace ls
