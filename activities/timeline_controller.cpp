#include "activities/timeline_controller.h"

#include "activities/timeline_manager.h"
#include "platform/core/log.h"

namespace ls {

void TimelineController::Play() {
    TimelineManager::Instance()->PlayFromTimelines(Cutscene);
}

void TimelineController::PlayThisTimeline(TimelinePlayer* playable) {
    Ref<TimelinePlayer> player(playable);
    player->play(OverideThisTimeline);
    playableDirector = player;
    if (!SkipButton) {
        log::error("NoSkipButtton");
        return;
    }
    SkipButton->onClick.removeAllListeners();
    Ref<TimelineController> self(this);
    SkipButton->onClick.addListener([self] {
        if (TimelineController* controller = self.get()) controller->SkipCutscene();
    });
}

void TimelineController::SkipCutscene() {
    playableDirector->setTime(playableDirector->duration() - kSkipLead);
}

}  // namespace ls
