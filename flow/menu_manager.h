#pragma once
// The main menu: menu music, a random stored activity once every activity is unlocked, the menu
// analytics event, two top banners; play, rate, more-games, privacy-policy, in-app and sound
// buttons.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"

namespace ls {

class Button;
class Slider;

class MenuManager : public Component {
public:
    LS_BINDABLE(MenuManager);
    Ref<GameObject> loading;
    Ref<Slider> sliderBar;
    Ref<Button> AudioButton;

    void start() override;

    void AudioButtonFunction();
    void SoundStartCheck();
    void play();
    void moreGames();
    void rateUs();
    void Privacypolicy();
    // Shows the in-app panel for 2.7 s.
    void InAppFunction();
    Routine InAppBar();
    // Stops the animation of the menu object's first child where it is.
    void animation();
    Routine loadScene(std::string sceneName);

private:
    Ref<GameObject> InAppPanel;  // set in the scene
};

}  // namespace ls
