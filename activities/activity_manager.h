#pragma once
// The activity sequence of the gameplay scene: every activity is a direct child of one parent;
// at set-up the manager hides them all and shows the one at the stored activity index.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class SaveManager;

class ActivityManager : public Component {
public:
    LS_BINDABLE(ActivityManager);
    // The scene's manager: set at creation unless a live one is already registered.
    static Ref<ActivityManager> _Instance;
    static Ref<ActivityManager> Instance() { return _Instance; }

    // The parent of all activities: set in the scene, or taken from the level.
    Ref<GameObject> Activities;
    // The activities in child order, built by GetActivites.
    std::vector<Ref<GameObject>> Activity;

    void awake() override;
    void start() override;

    // Takes the save accessors, builds the activity list and shows the stored activity.
    void Init();
    void GetRefferences();
    // Time scale back to 1, then the list from the children of Activities.
    void GetActivites();
    // Hides every activity and shows the one at the stored index.
    void NextActivity();
    // Stores the stored index + 1; the shown activity changes at the next scene load.
    void NexActivityUnlock();
    void NexActivityUnlock(int i);

    // The save accessors taken by GetRefferences.
    const Ref<SaveManager>& saves() const { return saveManager; }

private:
    // Activities from the level being played, when it has them.
    void takeActivitiesFromLevel();
    SaveManager& saveAccess();

    Ref<SaveManager> saveManager;
};

// What a field naming the activities' parent declares (call_effects.h): the argument is that
// parent, each child of which is shown as the activity of its index.
inline constexpr std::string_view kHoldsActivities = "ActivityManager.activities";

struct ContentUnderCheck;
struct DataError;
// Each child of an activities' parent the content names carries an Activity (another object
// would take an index and show as a level that never starts).
void checkActivityParents(const ContentUnderCheck& content, std::vector<DataError>& errors);

}  // namespace ls
