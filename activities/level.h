#pragma once
// What the pieces of an activity need of the level they are played in: the shared action button,
// the player and its camera, the parent of the activities, the win and fail panels, and the two
// outcomes a mini-game ends the level with. The gameplay scene's level controller is the level:
// it derives from this class, its scene sets these fields, and it becomes `current` when it is
// created. Zones, finish lines, cutscenes, mini-games and doors reach the level through `current`
// and never name the controller, which sits in a folder above them.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace ls {

class Level : public Component {
public:
    // The level being played: the last one created; reads empty once its scene is gone.
    static Ref<Level> current;

    Ref<GameObject> player;        // the character the player moves; off during cutscenes
    Ref<GameObject> PlayerCamera;  // the player's camera; off during cutscenes
    Ref<GameObject> activities;    // the parent of every activity of the scene
    Ref<GameObject> winPanel;
    Ref<GameObject> loosePanel;  // the fail panel
    Ref<Button> ActionButton;    // the one on-screen button that every zone and door shares

    // The win sequence, started after `time` seconds.
    virtual void ActivityCompleted(float time) = 0;
    // The level is lost: the fail panel, no sound, the game stopped.
    virtual void GameOver() = 0;

protected:
    Level() = default;
};

}  // namespace ls
