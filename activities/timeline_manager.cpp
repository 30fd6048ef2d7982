#include "activities/timeline_manager.h"

#include "flow/game_manager.h"
#include "platform/core/log.h"

namespace ls {

Ref<TimelineManager> TimelineManager::_Instance;

void TimelineManager::awake() {
    if (!_Instance) _Instance = Ref<TimelineManager>(this);
}

void TimelineManager::Init() {
    isTimeLine(false);
}

void TimelineManager::isTimeLine(bool status) {
    GameManager& game = *GameManager::instance;
    game.player->setActive(!status);
    game.PlayerCamera->setActive(!status);
    CutsceneCamera->gameObject().setActive(status);
    for (const Ref<CanvasGroup>& group : Fade) group->alpha = status ? 0.0f : 1.0f;
    for (const Ref<GameObject>& obj : CutscenesHideObjects) obj->setActive(!status);
    for (const Ref<GameObject>& obj : CutscenesShowObject) obj->setActive(status);
}

void TimelineManager::SetAllTimeLineAssets() {
    // The count is read again each time: deactivating may run code that changes the children.
    for (std::size_t i = 0; i < AllCutscenesAssets->childCount(); ++i) {
        AllCutscenesAssets->child(i).setActive(false);
    }
}

void TimelineManager::PlayFromTimelines(Cutscene cutscene) {
    PlayFromTimelines(static_cast<int>(cutscene));
}

void TimelineManager::PlayFromTimelines(int index) {
    const int n = static_cast<int>(Custscens.size());
    if (n == 0) {
        log::warning("TimelineManager: no cutscenes to play (cutscene {} asked for)", index);
        return;
    }
    if (index < 0) {
        log::warning("TimelineManager: cutscene index {} is negative; nothing played", index);
        return;
    }
    if (index >= n) index = n - 1;
    playableDirector->play(Custscens[static_cast<std::size_t>(index)]);
    SkipButton->onClick.removeAllListeners();
    Ref<TimelineManager> self(this);
    SkipButton->onClick.addListener([self] {
        if (TimelineManager* manager = self.get()) manager->SkipCutscene();
    });
}

void TimelineManager::SkipCutscene() {
    playableDirector->setTime(playableDirector->duration() - kSkipLead);
}

}  // namespace ls
