#include "activities/timer.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {

std::string timerLabel(float remaining) {
    if (!(remaining > 0.0f) || !std::isfinite(remaining)) return "0:0";
    // For a positive time, cutting to whole seconds and dividing by 60 is the floor of r / 60;
    // computed in double so that no time is too long for an int.
    const double minutes = std::floor(static_cast<double>(remaining) / 60.0);
    // "f0" rounds the remainder half away from zero, as std::round does.
    const float seconds = std::round(std::fmod(remaining, 60.0f));
    return fmt::format("{:.0f}:{:.0f}", minutes, seconds);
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
