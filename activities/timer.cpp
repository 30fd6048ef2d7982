#include "activities/timer.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {

std::string timerLabel(float remaining) {
    if (!(remaining > 0.0f) || !std::isfinite(remaining)) return "0:00";
    // One count of whole seconds, rounded half away from zero, split into minutes and two-digit
    // seconds: a clock that rounds the seconds but cuts the minutes reads 0:60 or 1:60, and
    // unpadded seconds read 2:7 for seven past. In double, so no time is too long for it.
    const double total = std::round(static_cast<double>(remaining));
    const double minutes = std::floor(total / 60.0);
    const double seconds = total - minutes * 60.0;
    return fmt::format("{:.0f}:{:02.0f}", minutes, seconds);
}

void Timer::update() {
    textCount -= world().time().deltaTime;
    if (timerText) timerText->text = timerLabel(textCount);
    const bool up = !(textCount > 0.0f);  // at or below zero, or not a number
    if (!up) {
        expired_ = false;  // the scene gave it time again: it may expire again
        return;
    }
    // One expiry per run-out: raising it again every frame below zero would restart the scene's
    // reaction (a fail sequence, a panel) sixty times a second, and pile up waits while paused.
    if (expired_) return;
    expired_ = true;
    startRoutine("Wait1", Wait1());
}

Routine Timer::Wait1() {
    last.raise();
    co_await wait(waittime);
    AfterLast.raise();
}

void Timer::bind(ClassBuilder<Timer>& b) {
    b.field(LS_NAMED(textCount))
        .field(LS_NAMED(maxValue))
        .field(LS_NAMED(timerText))
        .field(LS_NAMED(last))
        .field(LS_NAMED(AfterLast))
        .field(LS_NAMED(waittime));
}

}  // namespace ls
