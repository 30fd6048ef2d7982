/*
 * Connects the activity classes to the registry in one call: classes and the Cutscene enumeration
 * under their text names, then the checks that run over content. The names are what scene files
 * and event lists use, so changing a string here breaks the content that refers to it.
 */
#include "activities/register.h"

#include "activities/activity.h"
#include "activities/activity_manager.h"
#include "activities/countdown.h"
#include "activities/cutscene.h"
#include "activities/dialogue_manager.h"
#include "activities/environment.h"
#include "activities/finish_line.h"
#include "activities/timeline_controller.h"
#include "activities/timeline_manager.h"
#include "activities/timer.h"
#include "activities/trigger.h"
#include "activities/zone_check.h"
#include "activities/zone_ring.h"
#include "platform/data/registry.h"

namespace ls {

void registerActivities(Registry& r) {
    r.bindClass<Activity>("Activity");
    r.bindClass<ActivityManager>("ActivityManager");
    r.bindClass<Trigger>("Trigger");
    r.bindClass<Timer>("Timer");
    r.bindClass<CountDownAndRunningController>("CountDownAndRunningController");
    r.bindClass<FinishLineScript>("FinishLineScript");
    r.bindClass<DialogueManager>("DialogueManager");
    r.bindClass<Dialogue>("Dialogue");
    r.enumeration<Cutscene>("Cutscene", kCutsceneNames);
    r.bindClass<TimelineManager>("TimelineManager");
    r.bindClass<TimelineController>("TimelineController");
    r.bindClass<TimelineEvents>("TimelineEvents");
    r.bindClass<EnvActivator>("EnvActivator");
    r.bindClass<skyBoxChange>("skyBoxChange");
    r.bindClass<InTimeLineSkyboxChange>("InTimeLineSkyboxChange");
    r.bindClass<MoveSkybox>("MoveSkybox");
    r.addContentCheck(&checkZoneRings);
    // This check and checkActivityParents look for effects that the bind functions of
    // TimelineManager and ActivityManager declare; without those declarations they would find
    // nothing to report.
    r.addContentCheck(&checkCutsceneCalls);
    r.addContentCheck(&checkZoneEntries);
    r.addContentCheck(&checkActivityParents);
}

}  // namespace ls
