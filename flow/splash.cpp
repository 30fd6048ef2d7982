#include "flow/splash.h"

#include "flow/scene_loading.h"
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

}  // namespace ls
