#pragma once
// The surroundings of a level: an environment object switched on at creation, two sky changers
// that replace the scene's sky when they start, and a sky that turns with game time.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

namespace ls {

class EnvActivator : public Component {
public:
    LS_BINDABLE(EnvActivator);
    Ref<GameObject> Env;

    void awake() override;
};

class skyBoxChange : public Component {
public:
    LS_BINDABLE(skyBoxChange);
    AssetRef<Material> mornignSkybox;

    void start() override;
};

// The same as skyBoxChange under the field name its cutscene scenes use.
class InTimeLineSkyboxChange : public Component {
public:
    LS_BINDABLE(InTimeLineSkyboxChange);
    AssetRef<Material> skyboxMorning;

    void start() override;
};

// Sets the current sky's "_Rotation" to game time × speed every frame, so the angle goes on
// across scene loads and stands still while the game is stopped.
class MoveSkybox : public Component {
public:
    LS_BINDABLE(MoveSkybox);
    float speed = 0.0f;

    void update() override;
};

}  // namespace ls
