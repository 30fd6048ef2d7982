#include "flow/sound_handler.h"

#include "flow/player_prefs_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/audio.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace ls {

Ref<soundHandler> soundHandler::instSound;

void soundHandler::awake() {
    if (instSound) {
        world().destroy(gameObject());
        return;
    }
    instSound = Ref<soundHandler>(this);
    world().keepAcrossLoads(gameObject());
    audioCheck = PlayerPrefsManager::SoundPref() == 1;
}

void soundHandler::MainMenuSoundPlay() {
    bgAudio->clip = MainMenuSound;
    log::debug("M");
    SoundCheck();
}

void soundHandler::GamePlaySoundPlay() {
    bgAudio->clip = GamePlaySound;
    SoundCheck();
}

void soundHandler::SoundCheck() {
    const int setting = PlayerPrefsManager::SoundPref();
    if (setting == 0) {
        bgAudio->play();
    } else if (setting == 1) {
        bgAudio->stop();
    }
}

void soundHandler::playStop() {
    if (audioCheck) {
        log::debug("P");
        bgAudio->play();
        audioCheck = false;
        PlayerPrefsManager::setSoundPref(0);
    } else {
        log::debug("S");
        bgAudio->stop();
        audioCheck = true;
        PlayerPrefsManager::setSoundPref(1);
    }
}

void soundHandler::playAudio() {
    bgAudio->play();
}

void soundHandler::stopAudio() {
    bgAudio->stop();
}

namespace {

Image& buttonImage(const Ref<Button>& audioButton) {
    Image* image = audioButton->gameObject().getComponent<Image>();
    if (image == nullptr) {
        throw MissingReferenceError("the sound button " + audioButton->gameObject().path() +
                                    " has no Image");
    }
    return *image;
}

}  // namespace

void soundStartCheck(const Ref<Button>& audioButton) {
    const int setting = PlayerPrefsManager::SoundPref();
    if (setting == 0) {
        buttonImage(audioButton).sprite = soundHandler::instSound->On;
    } else if (setting == 1) {
        buttonImage(audioButton).sprite = soundHandler::instSound->Off;
    }
}

void audioButtonFunction(const Ref<Button>& audioButton) {
    soundHandler::instSound->playStop();
    soundStartCheck(audioButton);
}

}  // namespace ls
