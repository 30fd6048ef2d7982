/*
 * Resets the global listener volume and sky when a World gets its media systems, then applies the
 * sky of each scene that names one as it loads.
 */
#include "platform/media/media_system.h"

#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/media/animation_system.h"
#include "platform/media/audio.h"
#include "platform/media/render_settings.h"

namespace ls {

MediaSystem::MediaSystem() {
    AudioListener::setVolume(1.0f);
    RenderSettings::setSkybox(nullptr);
}

void MediaSystem::sceneLoaded(World& world, Scene&) {
    const SceneManager* scenes = world.system<SceneManager>();
    if (scenes == nullptr) return;
    // A scene without a sky leaves the previous one in place.
    if (AssetRef<Material> sky = scenes->skyAtLoad()) RenderSettings::setSkybox(std::move(sky));
}

void installMedia(World& world) {
    world.addSystem<MediaSystem>();
    world.addSystem<AnimationSystem>();
}

}  // namespace ls
