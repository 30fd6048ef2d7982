/*
 * Turns off the device's sleep timeout, then half a second later starts a routine that loads
 * MainMenu through the shared loadSceneRoutine, which gets this scene's loading object and slider
 * to work with.
 */
#include "flow/splash.h"

#include "flow/scene_loading.h"
#include "platform/data/class_builder.h"
#include "platform/services/services.h"
#include "platform/ui/slider.h"

namespace ls {

void Splash::start() {
    services().device.setSleepTimeout(Device::kSleepNever);
    invoke("Load", 0.5f, [this] { Load(); });
}

void Splash::Load() {
    startRoutine("loadScene", loadScene("MainMenu"));
}

Routine Splash::loadScene(std::string sceneName) {
    return loadSceneRoutine(*this, {loading, slider, true, 2.5f}, std::move(sceneName));
}

void Splash::bind(ClassBuilder<Splash>& b) {
    b.field(LS_NAMED(loading)).field(LS_NAMED(slider)).op(LS_NAMED(Load));
}

}  // namespace ls
