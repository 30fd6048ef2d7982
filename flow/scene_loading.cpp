/*
 * Carries out a scene change for the screen controllers: it shows the loading screen, starts the
 * load and updates the bar once per frame until the load is done.
 */
#include "flow/scene_loading.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/ui/slider.h"

namespace ls {

// A progress of 0.495 gives 0.5, and anything from 0.99 up gives 1.
float loadingBarValue(float progress) {
    return std::clamp(progress / 0.99f, 0.0f, 1.0f);
}

SceneManager& sceneManagerOf(World& world) {
    SceneManager* scenes = world.system<SceneManager>();
    if (scenes == nullptr) throw MissingReferenceError("this world has no scene manager");
    return *scenes;
}

// The screen and name are taken by value so that they outlast the caller while the routine is
// suspended.
Routine loadSceneRoutine(Component& owner, LoadingScreen screen, std::string sceneName) {
    screen.loading->setActive(true);
    if (screen.waitBefore > 0.0f) co_await wait(screen.waitBefore);
    const std::shared_ptr<LoadOperation> load =
        sceneManagerOf(owner.world()).loadSceneAsync(sceneName);
    while (!load->isDone()) {
        if (screen.showProgress) screen.bar->setValue(loadingBarValue(load->progress()));
        co_await nextFrame();
    }
}

}  // namespace ls
