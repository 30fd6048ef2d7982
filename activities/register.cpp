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
#include "flow/save_manager.h"
#include "platform/data/registry.h"

namespace ls {

namespace {

void registerSequence(Registry& r) {
    r.add<Activity>("Activity")
        .field("Cash", &Activity::Cash)
        .field("OnInitDelayTimer", &Activity::OnInitDelayTimer)
        .field("OnCompleteDelayTimer", &Activity::OnCompleteDelayTimer)
        .field("OnInit", &Activity::OnInit)
        .field("OnComplete", &Activity::OnComplete)
        .field("OnFailed", &Activity::OnFailed)
        .op("OnActivityInit", &Activity::OnActivityInit)
        .op("ActivityComplete", static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete))
        .op("ActivityComplete", static_cast<void (Activity::*)()>(&Activity::ActivityComplete))
        .op("ActivityFailed", &Activity::ActivityFailed)
        .op("Init", &Activity::Init);

    r.add<ActivityManager>("ActivityManager")
        .field("Activities", &ActivityManager::Activities)
        .field("Activity", &ActivityManager::Activity)
        .op("Init", &ActivityManager::Init)
        .op("GetRefferences", &ActivityManager::GetRefferences)
        .op("GetActivites", &ActivityManager::GetActivites)
        .op("NextActivity", &ActivityManager::NextActivity)
        .op("NexActivityUnlock",
            static_cast<void (ActivityManager::*)()>(&ActivityManager::NexActivityUnlock))
        .op("NexActivityUnlock",
            static_cast<void (ActivityManager::*)(int)>(&ActivityManager::NexActivityUnlock))
        .property("saveManager", [](const ActivityManager& m) { return m.saves(); });
}

void registerZonesAndTimers(Registry& r) {
    r.add<Trigger>("Trigger")
        .field("EnterTrigger", &Trigger::EnterTrigger)
        .field("Wait", &Trigger::Wait)
        .field("Exit", &Trigger::Exit)
        .field("waitTime", &Trigger::waitTime)
        .op("ActBtn", &Trigger::ActBtn)
        .op("CallingInvoking", &Trigger::CallingInvoking)
        .property("ActButton", [](const Trigger& t) { return t.actionButton(); });

    r.add<Timer>("Timer")
        .field("textCount", &Timer::textCount)
        .field("maxValue", &Timer::maxValue)
        .field("timerText", &Timer::timerText)
        .field("last", &Timer::last)
        .field("AfterLast", &Timer::AfterLast)
        .field("waittime", &Timer::waittime);

    r.add<CountDownAndRunningController>("CountDownAndRunningController")
        .field("CountDownTime", &CountDownAndRunningController::CountDownTime)
        .field("CountDownText", &CountDownAndRunningController::CountDownText)
        .field("AfterCountDown", &CountDownAndRunningController::AfterCountDown)
        .field("InstructionPanel", &CountDownAndRunningController::InstructionPanel);

    r.add<FinishLineScript>("FinishLineScript")
        .field("OnEnter", &FinishLineScript::OnEnter)
        .field("finishLine", &FinishLineScript::finishLine)
        .field("isfinish", &FinishLineScript::isfinish);
}

void registerDialogue(Registry& r) {
    using M = DialogueManager;
    r.add<DialogueManager>("DialogueManager")
        .field("Dialogue", &M::Dialogue)
        .field("Sentence", &M::Sentence)
        .field("DialoguePanel", &M::DialoguePanel)
        .field("InfoBtn", &M::InfoBtn)
        .op("ShowInfoPanel", static_cast<void (M::*)()>(&M::ShowInfoPanel))
        .op("ShowInfoPanel", static_cast<void (M::*)(bool)>(&M::ShowInfoPanel))
        .op("ShowInfoPanel", static_cast<void (M::*)(float)>(&M::ShowInfoPanel))
        .op("ShowObjective", &M::ShowObjective)
        .op("ShowObjectives", &M::ShowObjectives)
        .op("ShowDialoguePanel", &M::ShowDialoguePanel)
        .op("StopDialog", &M::StopDialog)
        .property("DialogueAnimator", [](const M& m) { return m.dialogueAnimator(); });

    r.add<Dialogue>("Dialogue").field("_Dialogue", &Dialogue::_Dialogue);
}

void registerCutscenes(Registry& r) {
    r.enumeration<Cutscene>("Cutscene", cutsceneNames());

    using M = TimelineManager;
    r.add<TimelineManager>("TimelineManager")
        .field("CutsceneCamera", &M::CutsceneCamera)
        .field("Fade", &M::Fade)
        .field("SkipButton", &M::SkipButton)
        .field("playableDirector", &M::playableDirector)
        .field("Custscens", &M::Custscens)
        .field("CurrentCutscene", &M::CurrentCutscene)
        .field("AllCutscenesAssets", &M::AllCutscenesAssets)
        .field("CutscenesShowObject", &M::CutscenesShowObject)
        .field("CutscenesHideObjects", &M::CutscenesHideObjects)
        .field("Player", &M::Player)
        .op("Init", &M::Init)
        .op("isTimeLine", &M::isTimeLine)
        .op("SetAllTimeLineAssets", &M::SetAllTimeLineAssets)
        .op("PlayFromTimelines", static_cast<void (M::*)(Cutscene)>(&M::PlayFromTimelines))
        .op("PlayFromTimelines", static_cast<void (M::*)(int)>(&M::PlayFromTimelines))
        .op("SkipCutscene", &M::SkipCutscene);

    r.add<TimelineController>("TimelineController")
        .field("Cutscene", &TimelineController::Cutscene)
        .field("OverideThisTimeline", &TimelineController::OverideThisTimeline)
        .field("SkipButton", &TimelineController::SkipButton)
        .op("Play", &TimelineController::Play)
        .op("PlayThisTimeline", &TimelineController::PlayThisTimeline)
        .op("SkipCutscene", &TimelineController::SkipCutscene)
        .property("playableDirector",
                  [](const TimelineController& c) { return c.timelinePlayer(); });

    r.add<TimelineEvents>("TimelineEvents")
        .field("OnTimelineStart", &TimelineEvents::OnTimelineStart)
        .field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);
}

void registerEnvironment(Registry& r) {
    r.add<EnvActivator>("EnvActivator").field("Env", &EnvActivator::Env);
    r.add<skyBoxChange>("skyBoxChange").field("mornignSkybox", &skyBoxChange::mornignSkybox);
    r.add<InTimeLineSkyboxChange>("InTimeLineSkyboxChange")
        .field("skyboxMorning", &InTimeLineSkyboxChange::skyboxMorning);
    r.add<MoveSkybox>("MoveSkybox").field("speed", &MoveSkybox::speed);
}

}  // namespace

void registerActivities(Registry& registry) {
    registerSequence(registry);
    registerZonesAndTimers(registry);
    registerDialogue(registry);
    registerCutscenes(registry);
    registerEnvironment(registry);
}

}  // namespace ls
