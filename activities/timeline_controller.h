#pragma once
// One cutscene in the scene: asks the manager to play it, or plays its own timeline on a timeline
// player given to it and binds the skip button to itself.

#include "activities/cutscene.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"
#include "platform/media/timeline.h"
#include "platform/ui/button.h"

namespace ls {

class TimelineController : public Component {
public:
    LS_BINDABLE(TimelineController);
    // A controller's skip lands this long before the end.
    static constexpr double kSkipLead = 0.2;

    ls::Cutscene Cutscene = ls::Cutscene::Level1Starting;
    AssetRef<TimelineAsset> OverideThisTimeline;
    Ref<Button> SkipButton;  // may be absent

    // Asks the manager for this controller's cutscene.
    void Play();
    // Plays OverideThisTimeline on `playable` and binds the skip button to this controller.
    void PlayThisTimeline(TimelinePlayer* playable);
    void SkipCutscene();

    // The player last given to PlayThisTimeline.
    const Ref<TimelinePlayer>& timelinePlayer() const { return playableDirector; }

private:
    Ref<TimelinePlayer> playableDirector;
};

// Raises OnTimelineStart when its object is shown and OnTimelineEnd when it is hidden.
class TimelineEvents : public Component {
public:
    LS_BINDABLE(TimelineEvents);
    EventList OnTimelineStart;
    EventList OnTimelineEnd;

    void onEnable() override { OnTimelineStart.raise(); }
    void onDisable() override { OnTimelineEnd.raise(); }
};

}  // namespace ls
