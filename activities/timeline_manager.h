#pragma once
// Cutscenes: the scene's timeline player, the list of the game's cutscenes indexed by Cutscene,
// the skip button, and cutscene mode (player and its camera off, cutscene camera on, the screen
// groups transparent, two lists of objects hidden and shown, and a list of objects closed).

#include <vector>

#include "activities/cutscene.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"
#include "platform/media/renderers.h"
#include "platform/media/timeline.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace ls {

class TimelineManager : public Component {
public:
    LS_BINDABLE(TimelineManager);
    // The scene's manager: set at creation unless a live one is already registered.
    static Ref<TimelineManager> _Instance;
    static Ref<TimelineManager> Instance() { return _Instance; }

    // Skipping lands this long before the end, so the cutscene's last moment still plays.
    static constexpr double kSkipLead = 0.1;

    Ref<Camera> CutsceneCamera;
    std::vector<Ref<CanvasGroup>> Fade;
    Ref<Button> SkipButton;
    Ref<TimelinePlayer> playableDirector;
    std::vector<AssetRef<TimelineAsset>> Custscens;       // element i plays for Cutscene value i
    Cutscene CurrentCutscene = Cutscene::Level1Starting;  // carried for the scene
    Ref<GameObject> AllCutscenesAssets;
    std::vector<Ref<GameObject>> CutscenesShowObject;
    std::vector<Ref<GameObject>> CutscenesHideObjects;
    // Closed when cutscene mode begins and left so after it: the objective panel, whose beat a
    // cutscene ends (the cutscene's last signal gives the next objective).
    std::vector<Ref<GameObject>> CutscenesCloseObjects;
    Ref<GameObject> Player;  // carried for the scene

    void awake() override;

    // Leaves cutscene mode.
    void Init();
    void isTimeLine(bool status);
    void SetAllTimeLineAssets();
    void PlayFromTimelines(Cutscene cutscene);
    // Past the end plays the last cutscene; a negative index or an empty list plays nothing.
    void PlayFromTimelines(int index);
    void SkipCutscene();
};

struct ContentUnderCheck;
struct DataError;
// Each PlayFromTimelines call of the content picks a cutscene its manager's Custscens has (one
// past the end would play the last instead; a negative one, or an empty list, nothing).
void checkCutsceneCalls(const ContentUnderCheck& content, std::vector<DataError>& errors);

}  // namespace ls
