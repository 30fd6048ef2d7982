#include "flow/level_select.h"

#include <algorithm>

#include "activities/activity_manager.h"
#include "ads/admob_script.h"
#include "flow/scene_loading.h"
#include "platform/core/guarded.h"
#include "platform/core/log.h"
#include "platform/data/class_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "saves/player_prefs_manager.h"

namespace ls {

bool LevelSelect::isUnlocked(int index) {
    // The first activity is always open, whatever the store holds.
    const int unlocked =
        std::clamp(PlayerPrefsManager::UnlockedActivityPref(), 0, kActivityCount - 1);
    return index >= 0 && index <= unlocked;
}

void LevelSelect::start() {
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        if (levelButtons[i]) levelButtons[i]->interactable = isUnlocked(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < lockIcons.size(); ++i) {
        if (lockIcons[i]) lockIcons[i]->setActive(!isUnlocked(static_cast<int>(i)));
    }
    if (bonusTile) bonusTile->setActive(isBonusUnlocked());
}

void LevelSelect::SelectLevel(int index) {
    if (loadingStarted_) return;  // one pick per visit: the load is under way
    if (!isUnlocked(index)) {
        log::debug("level {} is locked", index);
        return;
    }
    PlayerPrefsManager::setActivityPref(index);
    loadingStarted_ = true;
    startRoutine("loadScene", loadScene("GamePlayScene 1"));
    hideMenuBanners();
}

void LevelSelect::SelectBonus() {
    if (loadingStarted_) return;
    if (!isBonusUnlocked()) {
        log::debug("the bonus is locked");
        return;
    }
    ActivityManager* activities = ActivityManager::Instance().get();
    if (activities == nullptr) {
        log::error("LevelSelect: no ActivityManager in the scene; the bonus cannot be picked");
        return;
    }
    activities->NexActivityUnlock(kBonusActivity);
    loadingStarted_ = true;
    startRoutine("loadScene", loadScene("GamePlayScene 1"));
    hideMenuBanners();
}

void LevelSelect::Back() {
    if (loadingStarted_) return;
    loadingStarted_ = true;
    startRoutine("loadScene", loadScene("MainMenu"));
    hideMenuBanners();
}

void LevelSelect::hideMenuBanners() {
    // The menu's two top banners came along through the story panel. A hide reaches only a slot's
    // newest view, so they must go before the menu shows a new pair or the level starts.
    guarded([] {
        AdmobScript::HideeTL();
        AdmobScript::HideeTR();
    });
}

Routine LevelSelect::loadScene(std::string sceneName) {
    return loadSceneRoutine(*this, {loading, sliderBar, static_cast<bool>(sliderBar), 0.0f},
                            std::move(sceneName));
}

void LevelSelect::bind(ClassBuilder<LevelSelect>& b) {
    b.field(LS_NAMED(levelButtons))
        .field(LS_NAMED(lockIcons))
        .field(LS_NAMED(loading))
        .field(LS_NAMED(sliderBar))
        .field(LS_NAMED(bonusTile))
        .op(LS_NAMED(SelectLevel))
        .op(LS_NAMED(SelectBonus))
        .op(LS_NAMED(Back));
}

}  // namespace ls
