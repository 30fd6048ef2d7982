#pragma once
// One level of the game: the root object of an activity. It hides itself when created, raises
// `OnInit` a delay after each time it is shown, pays 1000 into "Cash" and raises `OnComplete`
// when it completes, and raises `OnFailed` when it fails.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/data/bind.h"

namespace ls {

class Activity : public Component {
public:
    LS_BINDABLE(Activity);
    static constexpr int kCompletionPay = 1000;

    int Cash = 100;  // carried for the scene: every completion pays kCompletionPay
    float OnInitDelayTimer = 0.0f;
    float OnCompleteDelayTimer = 0.0f;  // carried for the scene: the delay is ActivityComplete's
    EventList OnInit;
    EventList OnComplete;
    EventList OnFailed;

    void awake() override;
    void onEnable() override;

    // Starts another start routine; one already waiting goes on too.
    void OnActivityInit();
    // Completes after `delay` seconds, unless the activity is hidden first.
    void ActivityComplete(float delay);
    // Pays and raises OnComplete now.
    void ActivityComplete();
    void ActivityFailed();
    void Init() {}

    Routine OnActivityInitIEnumerator(float delay);
    Routine OnComlpleteIEnumerator(float delay);
};

}  // namespace ls
