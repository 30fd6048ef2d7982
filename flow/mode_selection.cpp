/*
 * Lets the player pick one of two story modes and moves on to level selection. Each choice is
 * stored first and the load started after it, so the next scene can read the mode. Going back to
 * the main menu leaves the stored mode alone. The sound button is set up on start and shares its
 * handling with the main menu's.
 */
#include "flow/mode_selection.h"

#include "flow/scene_loading.h"
#include "flow/sound_handler.h"
#include "platform/data/class_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "saves/player_prefs_manager.h"

namespace ls {

void ModeSelection::start() {
    SoundStartCheck();
}

void ModeSelection::AudioButtonFunction() {
    audioButtonFunction(AudioButton);
}

void ModeSelection::SoundStartCheck() {
    soundStartCheck(AudioButton);
}

void ModeSelection::MotherModeSelection() {
    PlayerPrefsManager::setModePref("MotherLife");
    startRoutine("loadScene", loadScene("LevelSelection"));
}

void ModeSelection::WeddingLifeModeSelection() {
    PlayerPrefsManager::setModePref("WeddingLife");
    startRoutine("loadScene", loadScene("LevelSelection"));
}

void ModeSelection::Back() {
    startRoutine("loadScene", loadScene("MainMenu"));
}

// The bar is always written during a load, so sliderBar must be set in the scene.
Routine ModeSelection::loadScene(std::string sceneName) {
    return loadSceneRoutine(*this, {loading, sliderBar, true, 0.0f}, std::move(sceneName));
}

void ModeSelection::bind(ClassBuilder<ModeSelection>& b) {
    b.field(LS_NAMED(loading))
        .field(LS_NAMED(sliderBar))
        .field(LS_NAMED(AudioButton))
        .op(LS_NAMED(AudioButtonFunction))
        .op(LS_NAMED(SoundStartCheck))
        .op(LS_NAMED(MotherModeSelection))
        .op(LS_NAMED(WeddingLifeModeSelection))
        .op(LS_NAMED(Back));
}

}  // namespace ls
