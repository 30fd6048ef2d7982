/*
 * Answers the bot's questions about the running game without changing it. Buttons are recognised
 * by the operations in their click lists, then optionally filtered by whether a click would reach
 * them. Trigger zones are collected from the active hierarchy and sorted into kinds by the same
 * matching of operations, while over() tests a point against their colliders on the ground plane.
 * The level lookups at the end start from the two managers' singletons and yield null or zero when
 * nothing suits. Pointers returned here are borrowed from the world.
 */
#include "app/autoplay/game_view.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>

#include "activities/activity_manager.h"
#include "activities/trigger.h"
#include "flow/game_manager.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace ls::autoplay {

namespace {

bool callsAny(const EventList& list, std::initializer_list<std::string_view> operations) {
    return std::any_of(operations.begin(), operations.end(),
                       [&](std::string_view op) { return callsOperation(list, op); });
}

Button* matchingButton(GameObject& o, std::initializer_list<std::string_view> operations,
                       bool mustBePressable) {
    Button* b = o.getComponent<Button>();
    if (b == nullptr || !callsAny(b->onClick, operations)) return nullptr;
    // Checked last, so the raycast behind pressable() runs only for buttons whose operation
    // already matches.
    if (mustBePressable && !pressable(o.world(), o)) return nullptr;
    return b;
}

Button* searchTree(GameObject& o, std::initializer_list<std::string_view> operations,
                   bool mustBePressable) {
    // An inactive or destroyed object ends the search for its whole subtree.
    if (o.isDestroyed() || !o.activeInHierarchy()) return nullptr;
    if (Button* b = matchingButton(o, operations, mustBePressable)) return b;
    // Also reached when this object's own button matched but could not be pressed, so a covered
    // button does not hide a usable one below it.
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (Button* b = searchTree(o.child(i), operations, mustBePressable)) return b;
    }
    return nullptr;
}

// Whether `o` is `ancestor` or lies under it.
bool within(const GameObject* o, const GameObject& ancestor) {
    // A null start, as when a raycast hits nothing, skips the loop and gives false.
    for (; o != nullptr; o = o->parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

bool overCollider(const Collider& c, glm::vec3 point, float margin) {
    // Solid colliders don't count as zone area, nor do disabled ones.
    if (!c.isTrigger || !c.isActiveAndEnabled()) return false;
    const glm::mat4 toWorld = c.gameObject().transform().localToWorld();
    const ColliderDesc d = c.desc();
    if (d.shape == ColliderShape::Box) {
        // In the zone's own space, where the box is axis-aligned; the margin scaled with it.
        const glm::vec3 local = glm::vec3(glm::inverse(toWorld) * glm::vec4(point, 1.0f));
        // The floor keeps the division below finite when an axis is scaled to zero; abs() keeps a
        // mirrored axis from shrinking the box.
        const glm::vec3 scale =
            glm::max(glm::abs(c.gameObject().transform().localScale()), glm::vec3(1e-4f));
        // Half the size plus the margin in local units: a width of 2, a scale of 4 and a margin of
        // 0.5 give 1 + 0.125 = 1.125, which the scale turns back into 4.5.
        const glm::vec3 half = d.dims * 0.5f + glm::vec3(margin) / scale;
        const glm::vec3 off = glm::abs(local - d.center);
        // The axes compared are the box's own, so a box turned about the vertical is tested along
        // its turned sides.
        return off.x <= half.x && off.z <= half.z;
    }
    // A sphere or an upright capsule: a circle from above, of the radius scaled by the most.
    const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(d.center, 1.0f));
    const glm::vec3 s = glm::abs(c.gameObject().transform().localScale());
    // A radius of 0.5 with scales 1, 3 and 2 and a margin of 0.2 gives 1.7; the vertical scale
    // counts too.
    const float radius = d.dims.x * std::max({s.x, s.y, s.z}) + margin;
    return glm::length(glm::vec2(point.x - centre.x, point.z - centre.z)) <= radius;
}

}  // namespace

bool callsOperation(const EventList& list, std::string_view typeDotOp) {
    // A scene-bound call is described as "TARGET-PATH Type.operation".
    for (std::size_t i = 0; i < list.persistentCallCount(); ++i) {
        const std::string& d = list.persistentCallDescription(i);
        // Split at the last space, because object names in the path may hold spaces: "Main
        // Panel/Next Button GameManager.Next" leaves "GameManager.Next". The comparison is exact,
        // so a longer operation name that starts the same does not match.
        const std::size_t space = d.rfind(' ');
        const std::string_view call = space == std::string::npos
                                          ? std::string_view(d)
                                          : std::string_view(d).substr(space + 1);
        if (call == typeDotOp) return true;
    }
    return false;
}

bool pressable(const World& world, const GameObject& button) {
    if (EventSystem::checkClick(button) != PointerResult::Ok) return false;
    // The topmost hit is often a child such as the button's label, so a hit anywhere in the
    // button's subtree counts.
    return within(EventSystem::raycast(world, EventSystem::screenPositionOf(button)), button);
}

Button* findButtonCalling(GameObject& root, std::initializer_list<std::string_view> operations,
                          bool mustBePressable) {
    return searchTree(root, operations, mustBePressable);
}

Button* findButtonCalling(const World& world, std::initializer_list<std::string_view> operations,
                          bool mustBePressable) {
    Button* found = nullptr;
    world.forEachObject([&](GameObject& o) {
        // The walk can't be stopped early, so the null test keeps the first match. The active test
        // is needed here because matchingButton() does not make it.
        if (found == nullptr && o.activeInHierarchy())
            found = matchingButton(o, operations, mustBePressable);
    });
    return found;
}

std::vector<Button*> pressableButtons(const World& world) {
    std::vector<Button*> out;
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        Button* b = o.getComponent<Button>();
        if (b != nullptr && pressable(world, o)) out.push_back(b);
    });
    return out;
}

ZoneKind classify(const Trigger& zone) {
    // Both lists are checked for failure before either is checked for completion, so a zone that
    // completes on entry but fails in Wait is still a Hazard, and the bot never takes it for a
    // Goal.
    for (const EventList* list : {&zone.EnterTrigger, &zone.Wait}) {
        if (callsAny(*list, {"Activity.ActivityFailed", "GameManager.ActivityFailed",
                             "GameManager.GameOver"}))
            return ZoneKind::Hazard;
    }
    for (const EventList* list : {&zone.EnterTrigger, &zone.Wait}) {
        if (callsAny(*list, {"Activity.ActivityComplete", "GameManager.ActivityCompleted"}))
            return ZoneKind::Goal;
    }
    return ZoneKind::Step;
}

std::vector<Zone> activeZones(GameObject& activity) {
    std::vector<Zone> out;
    // The lambda receives itself as a parameter because it has no name of its own to recurse
    // through.
    const auto visit = [&](auto& self, GameObject& o) -> void {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        for (Trigger* t : o.getComponents<Trigger>()) {
            // A disabled trigger is left out, but the objects below it are still visited.
            if (t->isActiveAndEnabled()) out.push_back({t, classify(*t)});
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) self(self, o.child(i));
    };
    visit(visit, activity);
    return out;
}

bool over(const GameObject& zone, glm::vec3 point, float margin) {
    // One matching collider is enough; an object without colliders is never stood over.
    for (const Collider* c : zone.getComponents<Collider>()) {
        if (overCollider(*c, point, margin)) return true;
    }
    return false;
}

GameManager* levelController() {
    GameManager* game = GameManager::instance.get();
    if (game == nullptr || game->isDestroyed() || !game->gameObject().activeInHierarchy())
        return nullptr;
    return game;
}

GameObject* shownActivity(const GameManager& game) {
    if (const ActivityManager* manager = ActivityManager::Instance().get()) {
        for (const Ref<GameObject>& a : manager->Activity) {
            if (GameObject* o = a.get(); o != nullptr && o->activeInHierarchy()) return o;
        }
        // A filled list is final: if none of its activities is active, nothing is shown, and the
        // children below are consulted only when the list is empty or there is no manager.
        if (!manager->Activity.empty()) return nullptr;
    }
    if (GameObject* parent = game.activities.get()) {
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            GameObject& o = parent->child(i);
            if (!o.isDestroyed() && o.activeInHierarchy()) return &o;
        }
    }
    return nullptr;
}

// Uses the same order of sources as shownActivity(), but counts inactive entries as well.
int activityCount(const GameManager& game) {
    if (const ActivityManager* manager = ActivityManager::Instance().get();
        manager != nullptr && !manager->Activity.empty())
        return static_cast<int>(manager->Activity.size());
    if (const GameObject* parent = game.activities.get())
        return static_cast<int>(parent->childCount());
    return 0;
}

}  // namespace ls::autoplay
