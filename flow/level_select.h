#pragma once
// The level-selection screen: one button per activity (0..7); the ones up to the unlocked index
// can be picked, which stores the choice as the stored activity index and opens the gameplay
// scene. Once every activity is unlocked the bonus tile shows: it stores the bonus activity's
// index through the activity manager and opens the gameplay scene. A back button returns to the
// main menu. Leaving either way hides the main menu's two top
// banners, which are still up when the screen is reached through the story panel.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"

namespace ls {

class Button;
class Slider;

class LevelSelect : public Component {
public:
    LS_BINDABLE(LevelSelect);
    static constexpr int kActivityCount = 8;
    // The bonus activity, after the main sequence.
    static constexpr int kBonusActivity = 8;

    std::vector<Ref<Button>> levelButtons;   // element i picks activity i
    std::vector<Ref<GameObject>> lockIcons;  // element i shown while activity i is locked
    Ref<GameObject> bonusTile;               // shown once every activity is unlocked
    Ref<GameObject> loading;
    Ref<Slider> sliderBar;

    // Makes the unlocked buttons interactable, shows the locks of the others, and shows the bonus
    // tile once every activity is unlocked.
    void start() override;

    // Picks activity `index` when it is unlocked; a locked or unknown index does nothing.
    void SelectLevel(int index);
    // The bonus tile: once every activity is unlocked, stores the bonus activity through the
    // scene's activity manager (NexActivityUnlock) and opens the gameplay scene.
    void SelectBonus();
    void Back();
    Routine loadScene(std::string sceneName);

    // Whether activity `index` may be picked now.
    static bool isUnlocked(int index);
    // Whether the bonus may be picked: every activity of the main sequence is unlocked.
    static bool isBonusUnlocked() { return isUnlocked(kActivityCount - 1); }

private:
    // Hides the top-left, then the top-right banner, as the menu's play does.
    static void hideMenuBanners();

    bool loadingStarted_ = false;
};

}  // namespace ls
