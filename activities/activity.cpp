#include "activities/activity.h"

#include "flow/player_prefs_manager.h"
#include "platform/core/game_object.h"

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

}  // namespace ls
