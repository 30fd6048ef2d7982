// How a level ends and what comes next: the win and fail sequences, game over, the skip offer
// and the skip, and the moves to the next activity, a replay, the main menu or the quiz.
#include "ads/adds_calling.h"
#include "ads/admob_script.h"
#include "flow/game_manager.h"
#include "platform/core/guarded.h"
#include "platform/core/world.h"
#include "platform/media/audio.h"
#include "platform/services/services.h"
#include "saves/player_prefs_manager.h"

namespace ls {

namespace {

constexpr int kLastActivity = 7;

// The number is the stored activity index at the moment of the call, so with A at 3
// "LevelComplete" becomes "LevelComplete3".
std::string numbered(const char* event) {
    return event + std::to_string(PlayerPrefsManager::ActivityPref());
}

// An activity index other than the last one, for replays after everything is done.
int randomReplay() {
    // The upper bound is exclusive, so the result runs from 0 to 6.
    return services().random.range(0, kLastActivity);
}

}  // namespace

// Winning the newest unlocked activity opens the next one: A = 3 and U = 3 make U 4. A replay such
// as A = 2 with U = 5 changes nothing, and U stays at 7 once it gets there.
void GameManager::applyUnlockRule() {
    const int a = PlayerPrefsManager::ActivityPref();
    const int u = PlayerPrefsManager::UnlockedActivityPref();
    if (a == u && u <= kLastActivity - 1) PlayerPrefsManager::setUnlockedActivityPref(u + 1);
}

void GameManager::ActivityCompleted(float time) {
    startRoutine("showWinPanel", showWinPanel(time));
}

// With a time of 2 the panel shows after 2 seconds, the loading screen after 4, and the ads and
// the stop of game time come after 5.
Routine GameManager::showWinPanel(float time) {
    co_await wait(time);
    winPanel->setActive(true);
    applyUnlockRule();
    co_await wait(time);
    loading->setActive(true);
    co_await wait(1.0f);
    panelAds();
    loading->setActive(false);
    // Time stops after the last wait, because waits count scaled seconds and would not end at
    // scale zero.
    world().setTimeScale(0.0f);
    winPanel->setActive(true);
    // The first call already raised U past A if it was due, so repeating the rule with the same A
    // does not unlock a second activity.
    applyUnlockRule();
    if (!practiceRoom) guarded([] { logEvent(numbered("LevelComplete")); });
}

void GameManager::showWinPanel() {
    startRoutine("winPanelShow", winPanelShow());
}

// This shorter win sequence leaves game time running and shows no ads.
Routine GameManager::winPanelShow() {
    co_await wait(5.0f);
    animFalse("hurrah");
    winPanel->setActive(true);
    applyUnlockRule();
}

// The canvas's sound is switched off before the fail sequence starts; if the canvas has no
// AudioSource, the throw means the sequence never starts.
void GameManager::ActivityFailed(float t) {
    Ref<GameObject> canvas = Canvas;
    AudioSource* source = canvas->getComponent<AudioSource>();
    if (source == nullptr) throw MissingReferenceError(canvas->path() + " has no AudioSource");
    source->setEnabled(false);
    startRoutine("Failed", Failed(t));
}

void GameManager::ActivityFailed() {
    loosePanel->setActive(true);
    guarded([] { logEvent(numbered("ActivityFailed")); });
}

// The delay is a fixed second whatever value is passed. The overload without arguments then shows
// the panel and logs its own event before "Levelfailed" is logged.
Routine GameManager::Failed(float /*t*/) {
    loading->setActive(true);
    co_await wait(1.0f);
    panelAds();
    world().setTimeScale(0.0f);
    loading->setActive(false);
    ActivityFailed();
    AudioListener::setVolume(0.5f);
    guarded([] { logEvent(numbered("Levelfailed")); });
}

// Unlike the fail sequence, this acts at once, without loading screen or ads, and mutes the sound
// fully instead of halving it.
void GameManager::GameOver() {
    loosePanel->setActive(true);
    AudioListener::setVolume(0.0f);
    world().setTimeScale(0.0f);
}

void GameManager::SkipLevel() {
    startRoutine("ShowSkipPanel", ShowSkipPanel());
}

Routine GameManager::ShowSkipPanel() {
    loading->setActive(true);
    co_await wait(1.0f);
    loading->setActive(false);
    // Game time stays stopped while the offer is open; DontSkipLevel and LevelSkip both set it
    // running again.
    world().setTimeScale(0.0f);
    SkipPanel->setActive(true);
    guarded([] {
        AdmobScript::InitBannerTopLeft();
        AdmobScript::InitPannelBannerBottomLeft();
    });
}

void GameManager::DontSkipLevel() {
    world().setTimeScale(1.0f);
    SkipPanel->setActive(false);
}

// A skip moves both indexes on: A = 3 and U = 3 become 4 and 4. With U already at 7 just A moves,
// and with both at 7 a random earlier activity is stored.
void GameManager::LevelSkip() {
    world().setTimeScale(1.0f);
    const int a = PlayerPrefsManager::ActivityPref();
    const int u = PlayerPrefsManager::UnlockedActivityPref();
    if (a <= kLastActivity - 1) {
        if (u <= kLastActivity - 1) {
            PlayerPrefsManager::setUnlockedActivityPref(u + 1);
            PlayerPrefsManager::setActivityPref(a + 1);
        } else if (u == kLastActivity) {
            PlayerPrefsManager::setActivityPref(a + 1);
        }
    } else if (a == kLastActivity && u == kLastActivity) {
        PlayerPrefsManager::setActivityPref(randomReplay());
    }
    // The new index is stored before the load begins, so the gameplay scene opens with it.
    startRoutine("loadScene", loadScene("GamePlayScene 1"));
    guarded([] { AddsCalling::Show_Rewarded_Ads(); });
    guarded([] { logEvent(numbered("LevelSkip")); });
}

// Moves A alone, since unlocking belongs to the win sequence: 3 becomes 4, and 7 becomes a random
// index from 0 to 6.
void GameManager::Next() {
    world().setTimeScale(1.0f);
    const int a = PlayerPrefsManager::ActivityPref();
    if (a <= kLastActivity - 1) {
        PlayerPrefsManager::setActivityPref(a + 1);
    } else if (a == kLastActivity) {
        PlayerPrefsManager::setActivityPref(randomReplay());
    }
    startRoutine("loadScene", loadScene("GamePlayScene 1"));
}

// A is left as it is, so the gameplay scene opens again with the same stored activity.
void GameManager::Restart() {
    loading->setActive(true);
    startRoutine("loadScene", loadScene("GamePlayScene 1"));
}

void GameManager::MainMenu() {
    loading->setActive(true);
    startRoutine("loadScene", loadScene("MainMenu"));
}

void GameManager::Questionaire() {
    loading->setActive(true);
    startRoutine("loadScene", loadScene("Questionaire"));
}

}  // namespace ls
