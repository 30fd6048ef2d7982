#pragma once
// A level's time limit: counts down every frame, shows minutes and seconds in a label, and on
// expiry raises `last` and, `waittime` seconds later, `AfterLast`.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"
#include "platform/ui/graphics.h"

namespace ls {

// The label for `remaining` seconds, rounded to the nearest whole second (half away from zero):
// minutes, ":", two-digit seconds ("1:00" at 59.6, "1:05" at 65, "0:00" at 0.4). Once the time
// is up (zero, below zero or not a number) the label reads "0:00".
std::string timerLabel(float remaining);

class Timer : public Component {
public:
    LS_BINDABLE(Timer);
    float textCount = 60.0f;  // remaining seconds; goes on below zero
    float maxValue = 60.0f;   // carried for the scene; the count does not read it
    Ref<Text> timerText;
    EventList last;
    EventList AfterLast;
    float waittime = 0.0f;

    void update() override;

    // Raises `last`, waits `waittime`, raises `AfterLast`.
    Routine Wait1();

    // Whether the current expiry has been raised (cleared when the time is raised above zero).
    bool expired() const { return expired_; }

private:
    bool expired_ = false;
};

}  // namespace ls
