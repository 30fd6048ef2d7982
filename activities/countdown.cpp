#include "activities/countdown.h"

#include <string>

namespace ls {

void CountDownAndRunningController::start() {
    startRoutine("CountDown", CountDown());
}

Routine CountDownAndRunningController::CountDown() {
    InstructionPanel->setActive(true);
    co_await wait(3.0f);
    InstructionPanel->setActive(false);
    while (CountDownTime >= 1) {
        CountDownText->text = std::to_string(CountDownTime);
        co_await wait(1.0f);
        --CountDownTime;
    }
    CountDownText->text = "GO!";
    co_await wait(1.0f);
    CountDownText->gameObject().setActive(false);
    AfterCountDown.raise();
}

}  // namespace ls
