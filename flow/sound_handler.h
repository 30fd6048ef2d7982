#pragma once
// The one music controller: created in the first scene that carries one and kept across every
// scene load; later copies remove their own object. It plays the menu or the gameplay track on
// one audio source, and the sound buttons switch the music on and off ("soundpref": 0 on, 1 off).

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

namespace ls {

class AudioSource;
class Button;

class soundHandler : public Component {
public:
    LS_BINDABLE(soundHandler);
    static Ref<soundHandler> instSound;

    AssetRef<Sprite> On;   // the sound button's image while the music is on
    AssetRef<Sprite> Off;  // and while it is off
    Ref<AudioSource> bgAudio;
    AssetRef<AudioClip> MainMenuSound;
    AssetRef<AudioClip> GamePlaySound;
    bool audioCheck = false;  // true while the button has the music switched off

    void awake() override;

    void MainMenuSoundPlay();
    void GamePlaySoundPlay();
    // Applies "soundpref": 0 plays from the start of the clip, 1 stops, other values change
    // nothing.
    void SoundCheck();
    // The sound buttons' toggle: flips the music and stores the new setting.
    void playStop();
    void playAudio();
    void stopAudio();
    void setAlpha() {}
};

// The sound-button operations that the menu, the mode selection and the gameplay controller
// share, each on its own button.
// "soundpref" 0 shows the controller's On image on the button, 1 its Off image; others nothing.
void soundStartCheck(const Ref<Button>& audioButton);
// The button's click: the controller's toggle, then the image from the stored setting.
void audioButtonFunction(const Ref<Button>& audioButton);

}  // namespace ls
