#pragma once
// The prisoner capture: within reach of the police character a capture button shows; each press
// plays a hand gesture on the police character and adds a quarter to the capture bar; the press
// that fills it makes the prisoner fall, hides the bar and the button, and 2 s later `Atcaptured`
// runs. Sits on the prisoner, which carries the prisoner's animator ("fall").

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"

namespace ls {

class AiCharacterControl;
class Button;
class NavAgent;
class Slider;

class PrisonerCapture : public Component {
public:
    LS_BINDABLE(PrisonerCapture);
    // Nearer than this the capture button shows, farther it hides; exactly at it, it stays.
    static constexpr float kReach = 1.5f;

    Ref<GameObject> PolicePlayer;  // its animator has the gesture layer at index 2
    float distance = 0.0f;         // to PolicePlayer, refreshed every frame
    Ref<Slider> capturingSlider;
    Ref<Button> CapturingButton;
    Ref<NavAgent> oldSpeed;
    EventList Atcaptured;
    bool buttonOn = false;  // set at the capture: the button is left alone from then on

    void start() override;
    void update() override;

    // One press of the capture button.
    void captureButtonFunction();
    Routine Hand();
    Routine ACaptureFunctions();

private:
    Ref<AiCharacterControl> oldtarget;
    Ref<AiCharacterControl> newpos;
};

}  // namespace ls
