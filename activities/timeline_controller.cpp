/*
 * Offers two ways to play a cutscene. Play hands the number to the manager, which plays it on its
 * own player and binds its own skip button; PlayThisTimeline uses the player passed in and keeps
 * it for SkipCutscene, which therefore needs that call first.
 */
#include "activities/timeline_controller.h"

#include "activities/timeline_manager.h"
#include "platform/core/log.h"
#include "platform/data/class_builder.h"

namespace ls {

void TimelineController::Play() {
    TimelineManager::Instance()->PlayFromTimelines(Cutscene);
}

void TimelineController::PlayThisTimeline(TimelinePlayer* playable) {
    Ref<TimelinePlayer> player(playable);
    player->play(OverideThisTimeline);
    playableDirector = player;
    // The timeline is already playing here, so a missing button costs only the click; SkipCutscene
    // can still be called.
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
    // A 10-second timeline jumps to 9.8, just short of its end.
    playableDirector->setTime(playableDirector->duration() - kSkipLead);
}

void TimelineController::bind(ClassBuilder<TimelineController>& b) {
    b.field(LS_NAMED(Cutscene))
        .field(LS_NAMED(OverideThisTimeline))
        .field(LS_NAMED(SkipButton))
        .op(LS_NAMED(Play))
        .op(LS_NAMED(PlayThisTimeline))
        .op(LS_NAMED(SkipCutscene))
        .property("playableDirector", [](const Self& c) { return c.timelinePlayer(); });
}

void TimelineEvents::bind(ClassBuilder<TimelineEvents>& b) {
    b.field(LS_NAMED(OnTimelineStart)).field(LS_NAMED(OnTimelineEnd));
}

}  // namespace ls
