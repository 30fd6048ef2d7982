/*
 * Builds a list of activities from the children of one parent and shows the one whose position
 * matches the stored index. Init fixes the order: save accessors, parent, list, showing, with
 * NextActivity relying on what the earlier steps set. Unlocking only writes a new index, which
 * takes effect when NextActivity next runs. A content check holds scene data to the same
 * child-to-index rule.
 */
#include "activities/activity_manager.h"

#include "activities/activity.h"
#include "activities/level.h"

#include <fmt/format.h>

#include <set>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/call_effects.h"
#include "platform/data/class_builder.h"
#include "platform/data/source.h"
#include "saves/player_prefs_manager.h"
#include "saves/save_manager.h"

namespace ls {

Ref<ActivityManager> ActivityManager::_Instance;

void ActivityManager::awake() {
    // The first live manager keeps the place; a later one takes it only if the reference reads
    // empty by then.
    if (!_Instance) _Instance = Ref<ActivityManager>(this);
}

void ActivityManager::start() {
    takeActivitiesFromLevel();
}

void ActivityManager::takeActivitiesFromLevel() {
    Level* level = Level::current.get();
    // A level without an activities parent leaves the one set in the scene untouched.
    if (level != nullptr && level->activities) Activities = level->activities;
}

void ActivityManager::Init() {
    GetRefferences();
    // The level may start before this manager: take its activities now, so the set-up never
    // runs without them.
    takeActivitiesFromLevel();
    GetActivites();
    NextActivity();
}

void checkActivityParents(const ContentUnderCheck& content, std::vector<DataError>& errors) {
    std::vector<DataError> found;
    std::set<const GameObject*> seen;  // a parent both managers name is reported once
    for (const CallEffect* e : effectsNamed(content.effects, kHoldsActivities)) {
        const GameObject* parent = e->arg.object();
        if (parent == nullptr || !seen.insert(parent).second) continue;
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            const GameObject& child = parent->child(i);
            // Every direct child is tested, since GetActivites gives each one an index whether or
            // not it carries an Activity.
            if (child.getComponent<Activity>() != nullptr) continue;
            found.push_back(DataError{
                e->place.file, e->place.line, e->place.pointer,
                fmt::format("{}: {} (index {}) has no Activity: it would show as a level that "
                            "never starts",
                            e->call, child.path(), i)});
        }
    }
    onePerPlace(std::move(found), "on", "manager", errors);
}

void ActivityManager::GetRefferences() {
    saveManager = SaveManager::Instance();
}

void ActivityManager::GetActivites() {
    world().setTimeScale(1.0f);
    // Cleared before the parent is tested, so a failed set-up leaves an empty list, not the former
    // children, and NextActivity reports it.
    Activity.clear();
    if (!Activities) {
        log::error("ActivityManager: {} has no Activities parent; no activity can be shown",
                   describe());
        return;
    }
    const std::size_t n = Activities->childCount();
    Activity.reserve(n);
    for (std::size_t i = 0; i < n; ++i) Activity.emplace_back(Activities->child(i));
}

void ActivityManager::NextActivity() {
    // Hiding comes before the index checks, so a bad index leaves nothing shown. It also makes the
    // chosen activity go from hidden to shown even if it was already on, which starts its OnInit
    // delay again.
    for (const Ref<GameObject>& activity : Activity) {
        if (activity) activity->setActive(false);
    }
    const int k = saveAccess().Activity();
    const int n = static_cast<int>(Activity.size());
    if (n == 0) {
        log::error("ActivityManager: no activities to show (stored activity index {})", k);
        return;
    }
    // With 5 children the valid indices are 0..4: a stored 4 shows the last one, while 5 or -1 is
    // logged and shows nothing.
    if (k < 0 || k >= n || !Activity[static_cast<std::size_t>(k)]) {
        log::error("ActivityManager: stored activity index {} is outside 0..{}; no activity shown",
                   k, n - 1);
        return;
    }
    Activity[static_cast<std::size_t>(k)]->setActive(true);
}

void ActivityManager::NexActivityUnlock() {
    SaveManager& s = saveAccess();
    s.setActivity(wrappingAdd(s.Activity(), 1));  // integer sums wrap, as the cash does
}

void ActivityManager::NexActivityUnlock(int i) {
    saveAccess().setActivity(i);
}

SaveManager& ActivityManager::saveAccess() {
    // An unlock may come before Init, so the accessors are also fetched here on first use.
    if (!saveManager) saveManager = SaveManager::Instance();
    return *saveManager;
}

void ActivityManager::bind(ClassBuilder<ActivityManager>& b) {
    b.field(LS_NAMED(Activities))
        .declares(kHoldsActivities)
        .field(LS_NAMED(Activity))
        .op(LS_NAMED(Init))
        .op(LS_NAMED(GetRefferences))
        .op(LS_NAMED(GetActivites))
        .op(LS_NAMED(NextActivity))
        .op("NexActivityUnlock", static_cast<void (Self::*)()>(&Self::NexActivityUnlock))
        .op("NexActivityUnlock", static_cast<void (Self::*)(int)>(&Self::NexActivityUnlock))
        .property("saveManager", [](const Self& m) { return m.saves(); });
}

}  // namespace ls
