/*
 * Takes an activity from hidden through shown to settled. Showing the object calls onEnable, which
 * starts a routine that waits OnInitDelayTimer seconds and then raises OnInit. Completion with a
 * delay waits in a routine of its own and ends in the immediate overload, so both forms pay and
 * raise OnComplete along one path. Failure raises its event and leaves the cash alone.
 */
#include "activities/activity.h"

#include "platform/core/game_object.h"
#include "platform/data/class_builder.h"
#include "saves/player_prefs_manager.h"

namespace ls {

void Activity::awake() {
    // Every activity starts hidden; the manager shows the stored one.
    gameObject().setActive(false);
}

void Activity::onEnable() {
    OnActivityInit();
}

void Activity::OnActivityInit() {
    startRoutine("OnActivityInitIEnumerator", OnActivityInitIEnumerator(OnInitDelayTimer));
}

void Activity::ActivityComplete(float delay) {
    startRoutine("OnComlpleteIEnumerator", OnComlpleteIEnumerator(delay));
}

// The pay is stored before the event goes out, so listeners of OnComplete run after the balance
// has changed.
void Activity::ActivityComplete() {
    // Wraps at 32 bits like the stored balance everywhere else; never undefined overflow.
    PlayerPrefsManager::setCashPref(wrappingAdd(PlayerPrefsManager::CashPref(), kCompletionPay));
    OnComplete.raise();
}

void Activity::ActivityFailed() {
    OnFailed.raise();
}

Routine Activity::OnActivityInitIEnumerator(float delay) {
    co_await wait(delay);
    OnInit.raise();
}

Routine Activity::OnComlpleteIEnumerator(float delay) {
    co_await wait(delay);
    ActivityComplete();
}

void Activity::bind(ClassBuilder<Activity>& b) {
    b.field(LS_NAMED(Cash))
        .field(LS_NAMED(OnInitDelayTimer))
        .field(LS_NAMED(OnCompleteDelayTimer))
        .field(LS_NAMED(OnInit))
        .field(LS_NAMED(OnComplete))
        .field(LS_NAMED(OnFailed))
        .op(LS_NAMED(OnActivityInit))
        .op("ActivityComplete", static_cast<void (Self::*)(float)>(&Self::ActivityComplete))
        .op("ActivityComplete", static_cast<void (Self::*)()>(&Self::ActivityComplete))
        .op(LS_NAMED(ActivityFailed))
        .op(LS_NAMED(Init));
}

}  // namespace ls
