#pragma once
// The first scene's controller: keeps the screen awake and loads the main menu (the loading
// screen from 0.5 s after start, the load itself 2.5 s later).

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"

namespace ls {

class Slider;

class Splash : public Component {
public:
    LS_BINDABLE(Splash);
    Ref<GameObject> loading;
    Ref<Slider> slider;

    void start() override;
    // Run by name 0.5 s after start.
    void Load();
    Routine loadScene(std::string sceneName);
};

}  // namespace ls
