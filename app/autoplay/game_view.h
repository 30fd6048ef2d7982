#pragma once
// What the autoplay bot reads of the game, through what the game's classes expose and nothing
// of one scene's layout: buttons are told apart by the operation their click calls
// ("GameManager.Next"), the level's panels are the level controller's fields, and an activity's
// goals are its trigger zones, told apart by what entering them leads to.

#include <glm/glm.hpp>

#include <cstddef>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace ls {
class Button;
class EventList;
class GameManager;
class GameObject;
class Trigger;
class World;
}  // namespace ls

namespace ls::autoplay {

// Visits every object active in hierarchy at or under `o`, pre-order: what a person can see.
// (A template over the object type, so this header needs only GameObject's name.)
template <class Object, class F>
void visitActive(Object& o, F&& f) {
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) visitActive(o.child(i), f);
}

// Whether a scene-bound call of the list is `typeDotOp` ("MenuManager.play").
bool callsOperation(const EventList& list, std::string_view typeDotOp);

// Whether a player could press the button now: it takes a click (EventSystem::checkClick) and it
// is the topmost element under its own centre, so no loading screen or panel covers it.
bool pressable(const World& world, const GameObject& button);

// The first button at or under `root` (hierarchy pre-order, active ones only) whose click calls
// one of `operations`; with `mustBePressable`, only one a player could press now.
Button* findButtonCalling(GameObject& root, std::initializer_list<std::string_view> operations,
                          bool mustBePressable);
// The same over the whole world: the active scene, then the objects kept across loads.
Button* findButtonCalling(const World& world, std::initializer_list<std::string_view> operations,
                          bool mustBePressable);
// Every button active in hierarchy that a player could press now.
std::vector<Button*> pressableButtons(const World& world);

// The buttons the bot looks for, by what they call.
inline constexpr std::string_view kMenuPlay = "MenuManager.play";
inline constexpr std::string_view kNext = "GameManager.Next";
inline constexpr std::string_view kBonus = "ActivityManager.NexActivityUnlock";
inline constexpr std::string_view kRestart = "GameManager.Restart";
inline constexpr std::string_view kLevelSkip = "GameManager.LevelSkip";
inline constexpr std::string_view kSkipOffer = "GameManager.SkipLevel";

// A trigger zone by where entering it (and pressing the action button) leads.
enum class ZoneKind {
    Goal,    // completes the activity: Activity.ActivityComplete, GameManager.ActivityCompleted
    Hazard,  // fails it: Activity.ActivityFailed, GameManager.ActivityFailed, GameManager.GameOver
    Step,    // anything else: a step on the way, perhaps
};
ZoneKind classify(const Trigger& zone);

struct Zone {
    Trigger* trigger = nullptr;
    ZoneKind kind = ZoneKind::Step;
};
// The zones active in hierarchy at or under `activity`, in hierarchy pre-order.
std::vector<Zone> activeZones(GameObject& activity);

// Whether a point stands over one of the object's trigger colliders, seen from above (the
// height is not looked at), with the footprint grown by `margin` units on every side.
bool over(const GameObject& zone, glm::vec3 point, float margin);

// The level controller of the gameplay scene on screen, when there is one.
GameManager* levelController();
// The activity the gameplay scene shows: the first of the activity manager's activities (else
// of the level controller's `activities` object's children) that is active in hierarchy.
GameObject* shownActivity(const GameManager& game);
// How many activities the gameplay scene holds.
int activityCount(const GameManager& game);

}  // namespace ls::autoplay
