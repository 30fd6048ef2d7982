/*
 * Plays cutscenes from the Custscens list by index and switches the scene between play and
 * cutscene state. The two jobs are separate: PlayFromTimelines starts a timeline and binds the
 * skip button, while isTimeLine swaps cameras, the player and the listed objects. The content
 * check at the end walks the calls that scene data makes to PlayFromTimelines and reports those
 * whose index would play nothing or fall back to the last entry.
 */
#include "activities/timeline_manager.h"

#include <fmt/format.h>

#include "activities/level.h"
#include "platform/core/log.h"
#include "platform/data/call_effects.h"
#include "platform/data/class_builder.h"
#include "platform/data/source.h"

namespace ls {

Ref<TimelineManager> TimelineManager::_Instance;

void TimelineManager::awake() {
    if (!_Instance) _Instance = Ref<TimelineManager>(this);
}

void TimelineManager::Init() {
    // Puts the scene in play state, which needs Level::current with its player and camera already
    // set.
    isTimeLine(false);
}

void TimelineManager::isTimeLine(bool status) {
    Level& level = *Level::current;
    level.player->setActive(!status);
    level.PlayerCamera->setActive(!status);
    CutsceneCamera->gameObject().setActive(status);
    // These groups turn fully transparent during a cutscene and opaque again after it.
    for (const Ref<CanvasGroup>& group : Fade) group->alpha = status ? 0.0f : 1.0f;
    for (const Ref<GameObject>& obj : CutscenesHideObjects) obj->setActive(!status);
    // Runs after the hide list, so an object named in both follows this one: on during a cutscene,
    // off in play.
    for (const Ref<GameObject>& obj : CutscenesShowObject) obj->setActive(status);
    // The close list works one way: its objects go off when a cutscene begins and are not switched
    // back on when it ends.
    if (!status) return;
    for (const Ref<GameObject>& obj : CutscenesCloseObjects) obj->setActive(false);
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
    // An index past the end plays the last entry: with 32 cutscenes, 40 becomes 31. The empty list
    // was ruled out above, so n - 1 is at least 0.
    if (index >= n) index = n - 1;
    playableDirector->play(Custscens[static_cast<std::size_t>(index)]);
    // Earlier listeners go first, or each play would add one more and a click could also skip a
    // player bound by a TimelineController.
    SkipButton->onClick.removeAllListeners();
    // The listener holds a Ref and tests it on each click, so a button that outlives this manager
    // does nothing.
    Ref<TimelineManager> self(this);
    SkipButton->onClick.addListener([self] {
        if (TimelineManager* manager = self.get()) manager->SkipCutscene();
    });
}

void TimelineManager::SkipCutscene() {
    playableDirector->setTime(playableDirector->duration() - kSkipLead);
}

namespace {

// What PlayFromTimelines declares its calls do (call_effects.h): play the cutscene the argument
// picks from the manager's Custscens.
constexpr std::string_view kPlaysCutscene = "TimelineManager.cutscene";

// The index a call's argument picks: a number, or a Cutscene by value or by name.
int cutsceneIndex(const Value& arg) {
    // Numbers and enum values convert directly; text is looked up, so "Level2Library" gives 6.
    if (arg.kind() != ValueKind::Text) return arg.asInt();
    for (const auto& [name, value] : kCutsceneNames) {
        if (name == arg.text()) return value;
    }
    return 0;  // no such name: binding the call said so
}

// Messages show the name beside the number when there is one: "cutscene Level2Library (6)", but
// "cutscene 6" for a plain number.
std::string cutsceneNamed(const Value& arg) {
    if (arg.kind() == ValueKind::Enum || arg.kind() == ValueKind::Text)
        return fmt::format("cutscene {} ({})", arg.text(), cutsceneIndex(arg));
    return fmt::format("cutscene {}", arg.asInt());
}

}  // namespace

void checkCutsceneCalls(const ContentUnderCheck& content, std::vector<DataError>& errors) {
    std::vector<DataError> found;
    for (const CallEffect* e : effectsNamed(content.effects, kPlaysCutscene)) {
        const TimelineManager* m =
            e->on != nullptr ? e->on->getComponent<TimelineManager>() : nullptr;
        // A call on an object without a manager has no list to compare against.
        if (m == nullptr) continue;
        const int n = static_cast<int>(m->Custscens.size());
        const int index = cutsceneIndex(e->arg);
        std::string problem;
        // The branches follow the order of tests in PlayFromTimelines, so each message tells what
        // that call would do. The order also guards the access: back() needs a list that is not
        // empty, and the last branch an index within range.
        if (n == 0) {
            problem = fmt::format("{} has no Custscens: nothing plays", e->on->path());
        } else if (index < 0) {
            problem = fmt::format("{} is negative: nothing plays", cutsceneNamed(e->arg));
        } else if (index >= n) {
            const AssetRef<TimelineAsset>& last = m->Custscens.back();
            problem =
                fmt::format("{} is past the end of the {} Custscens of {}: the last one{} plays",
                            cutsceneNamed(e->arg), n, e->on->path(),
                            last ? fmt::format(", \"{}\",", last->name) : std::string());
        } else if (!m->Custscens[static_cast<std::size_t>(index)]) {
            problem = fmt::format("{}: Custscens of {} has no timeline there",
                                  cutsceneNamed(e->arg), e->on->path());
        }
        if (!problem.empty())
            found.push_back(DataError{e->place.file, e->place.line, e->place.pointer,
                                      fmt::format("{}: {}", e->call, problem)});
    }
    onePerPlace(std::move(found), "on", "manager", errors);
}

// Both overloads of PlayFromTimelines declare kPlaysCutscene, because the check sees only calls
// that carry this effect; a new overload would need it too.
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
        .field(LS_NAMED(CutscenesCloseObjects))
        .field(LS_NAMED(Player))
        .op(LS_NAMED(Init))
        .op(LS_NAMED(isTimeLine))
        .op(LS_NAMED(SetAllTimeLineAssets))
        .op("PlayFromTimelines", static_cast<void (Self::*)(Cutscene)>(&Self::PlayFromTimelines))
        .declares(kPlaysCutscene)
        .op("PlayFromTimelines", static_cast<void (Self::*)(int)>(&Self::PlayFromTimelines))
        .declares(kPlaysCutscene)
        .op(LS_NAMED(SkipCutscene));
}

}  // namespace ls
