#pragma once
// The two-stage police exercise. Holding the pistol button plays the pistol exercise on the player
// and the fellow trainees and fills the first bar by a tenth per second; at 0.99 the pistol
// button is switched off and the sit-up ("Pike") button shown. Holding that fills the second bar
// the same way; at 0.99 the task ends and `AtEnd_Event` runs. Releasing pauses a stage.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class Button;
class Slider;

class ExercisePolice : public Component {
public:
    LS_BINDABLE(ExercisePolice);
    // A stage ends once its bar reaches this.
    static constexpr float kStageEnd = 0.99f;
    // Bar gained per second of holding.
    static constexpr float kFillRate = 0.1f;

    Ref<GameObject> Player;                   // animator booleans "Pistol" and "Pike"
    std::vector<Ref<GameObject>> PoliceMens;  // the same booleans, after the player's
    Ref<Button> pikeButton;                   // with an image
    Ref<Button> pistolButton;                 // with an image and an animator
    float waitTime = 0.0f;
    Ref<Slider> ExerciseSlider;   // first stage
    Ref<Slider> ExerciseSlider1;  // second stage
    bool pistolAnimBool = false;
    float Value = 0.0f;  // the running stage's progress
    bool sliderFull = false;
    bool fisrAnim = false;    // the first stage runs (its button is held)
    bool secondAnim = false;  // the second stage runs
    EventList AtEnd_Event;

    void start() override;
    void update() override;

    void OnButtonPistol();
    void OnUpFalsePistol();
    void OnButtonSitUp();
    void OnUpFalseSitUp();

private:
    // Sets the boolean on the player's animator, then on each trainee's.
    void animateAll(const char* name, bool value);
    void firstStage();
    void secondStage();
};

}  // namespace ls
