#include "activities/timeline_manager.h"

#include "activities/level.h"
#include "platform/core/log.h"
#include "platform/data/class_builder.h"

namespace ls {

Ref<TimelineManager> TimelineManager::_Instance;

void TimelineManager::awake() {
    if (!_Instance) _Instance = Ref<TimelineManager>(this);
}

void TimelineManager::Init() {
    isTimeLine(false);
}

void TimelineManager::isTimeLine(bool status) {
    Level& level = *Level::current;
    level.player->setActive(!status);
    level.PlayerCamera->setActive(!status);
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

void TimelineManager::bind(ClassBuilder<TimelineManager>& b) {
    b.field(LS_NAMED(CutsceneCamera))
        .field(LS_NAMED(Fade))
        .field(LS_NAMED(SkipButton))
        .field(LS_NAMED(playableDirector))
        .field(LS_NAMED(Custscens))
        .field(LS_NAMED(CurrentCutscene))
        .field(LS_NAMED(AllCutscenesAssets))
        .field(LS_NAMED(CutscenesShowObject))
        .field(LS_NAMED(CutscenesHideObjects))
        .field(LS_NAMED(Player))
        .op(LS_NAMED(Init))
        .op(LS_NAMED(isTimeLine))
        .op(LS_NAMED(SetAllTimeLineAssets))
        .op("PlayFromTimelines", static_cast<void (Self::*)(Cutscene)>(&Self::PlayFromTimelines))
        .op("PlayFromTimelines", static_cast<void (Self::*)(int)>(&Self::PlayFromTimelines))
        .op(LS_NAMED(SkipCutscene));
}

}  // namespace ls
