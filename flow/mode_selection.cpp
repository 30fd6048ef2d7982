#include "flow/mode_selection.h"

#include "flow/player_prefs_manager.h"
#include "flow/scene_loading.h"
#include "flow/sound_handler.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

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

Routine ModeSelection::loadScene(std::string sceneName) {
    return loadSceneRoutine(*this, {loading, sliderBar, true, 0.0f}, std::move(sceneName));
}

}  // namespace ls
