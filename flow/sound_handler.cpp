/*
 * Keeps one music controller in instSound and drives a single audio source from the stored sound
 * setting. Choosing a track sets the clip, then SoundCheck decides whether it is heard. A button
 * click flips audioCheck and stores the matching setting, and the button's image then follows the
 * stored value. awake must have set instSound before the button functions use it.
 */
#include "flow/sound_handler.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/media/audio.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "saves/player_prefs_manager.h"

namespace ls {

Ref<soundHandler> soundHandler::instSound;

void soundHandler::awake() {
    // A later copy leaves before touching instSound or audioCheck, so the first one's state stays
    // in force.
    if (instSound) {
        world().destroy(gameObject());
        return;
    }
    instSound = Ref<soundHandler>(this);
    world().keepAcrossLoads(gameObject());
    audioCheck = PlayerPrefsManager::SoundPref() == 1;
}

void soundHandler::MainMenuSoundPlay() {
    // The clip is set even when the setting is 1, so switching the music on later plays the right
    // track.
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
    // Branches on audioCheck, not on the stored setting. A setting of neither 0 nor 1 leaves
    // audioCheck false after awake, so the first click stops the music and stores 1.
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
    // The toggle must come first: it stores the setting that the image is chosen from.
    soundHandler::instSound->playStop();
    soundStartCheck(audioButton);
}

void soundHandler::bind(ClassBuilder<soundHandler>& b) {
    b.field(LS_NAMED(On))
        .field(LS_NAMED(Off))
        .field(LS_NAMED(bgAudio))
        .field(LS_NAMED(MainMenuSound))
        .field(LS_NAMED(GamePlaySound))
        .field(LS_NAMED(audioCheck))
        .op(LS_NAMED(MainMenuSoundPlay))
        .op(LS_NAMED(GamePlaySoundPlay))
        .op(LS_NAMED(SoundCheck))
        .op(LS_NAMED(playStop))
        .op(LS_NAMED(playAudio))
        .op(LS_NAMED(stopAudio))
        .op(LS_NAMED(setAlpha));
}

}  // namespace ls
