#pragma once
// The loading routine that every screen controller runs as its `loadScene`: show the loading
// screen, (splash only) wait, begin loading the scene asynchronously and show the progress on a
// bar once per frame until the new scene replaces the old one, routine and owner included.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace ls {

class Component;
class SceneManager;
class Slider;
class World;

struct LoadingScreen {
    Ref<GameObject> loading;  // activated first; never hidden (it goes with the old scene)
    Ref<Slider> bar;          // progress, when shown
    bool showProgress = true;
    float waitBefore = 0.0f;  // scaled seconds between showing the screen and the load
};

// The bar's value for a load's progress p: p / 0.99 clamped to 0..1, so 0.99 reads as full.
float loadingBarValue(float progress);

// The World's scene manager; throws MissingReferenceError when the World has none.
SceneManager& sceneManagerOf(World& world);

// The routine itself; `owner` is the component that starts it.
Routine loadSceneRoutine(Component& owner, LoadingScreen screen, std::string sceneName);

}  // namespace ls
