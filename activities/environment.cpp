/*
 * Groups small components that each do their work in a single callback. The sky is shared through
 * RenderSettings, so MoveSkybox fetches it again every frame and turns whichever one was set last.
 */
#include "activities/environment.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/media/render_settings.h"

namespace ls {

void EnvActivator::awake() {
    Env->setActive(true);
}

void skyBoxChange::start() {
    RenderSettings::setSkybox(mornignSkybox);
}

void InTimeLineSkyboxChange::start() {
    RenderSettings::setSkybox(skyboxMorning);
}

void MoveSkybox::update() {
    // A scene without a sky has nothing to turn.
    const AssetRef<Material>& sky = RenderSettings::skybox();
    if (!sky) return;
    const float time = static_cast<float>(world().time().time);
    // Computed from total time, not added up per frame, so frame rate does not matter: speed 2 at
    // 30 seconds gives 60.
    setMaterialFloat(*sky, "_Rotation", time * speed);
}

void EnvActivator::bind(ClassBuilder<EnvActivator>& b) {
    b.field(LS_NAMED(Env));
}

void skyBoxChange::bind(ClassBuilder<skyBoxChange>& b) {
    b.field(LS_NAMED(mornignSkybox));
}

void InTimeLineSkyboxChange::bind(ClassBuilder<InTimeLineSkyboxChange>& b) {
    b.field(LS_NAMED(skyboxMorning));
}

void MoveSkybox::bind(ClassBuilder<MoveSkybox>& b) {
    b.field(LS_NAMED(speed));
}

}  // namespace ls
