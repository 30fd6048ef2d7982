#pragma once
// The story-mode screen: stores "MotherLife" or "WeddingLife" and goes on to level selection.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"

namespace ls {

class Button;
class Slider;

class ModeSelection : public Component {
public:
    LS_BINDABLE(ModeSelection);
    Ref<GameObject> loading;
    Ref<Slider> sliderBar;
    Ref<Button> AudioButton;

    void start() override;

    void AudioButtonFunction();
    void SoundStartCheck();
    void MotherModeSelection();
    void WeddingLifeModeSelection();
    void Back();
    Routine loadScene(std::string sceneName);
};

}  // namespace ls
