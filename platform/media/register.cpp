#include "platform/media/register.h"

#include "platform/data/registry.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/media/look_at.h"
#include "platform/media/particles.h"
#include "platform/media/renderers.h"
#include "platform/media/show_one_child.h"
#include "platform/media/show_while_bool.h"
#include "platform/media/timeline.h"

namespace ls {

void registerMedia(Registry& r) {
    r.enumeration<TimelineWrap>("TimelineWrap", {{"None", 0}, {"Hold", 1}, {"Loop", 2}});

    r.add<Animator>("Animator")
        .field("controller", &Animator::controller, &Animator::setController)
        .op("SetTrigger", [](Animator& a, const std::string& name) { a.setTrigger(name); })
        .op("ResetTrigger", [](Animator& a, const std::string& name) { a.resetTrigger(name); })
        .property("layerCount", &Animator::layerCount);

    r.add<LookAt>("LookAt").field("target", &LookAt::target);

    r.add<ShowOneChild>("ShowOneChild")
        .field("shown", &ShowOneChild::shown)
        .op("Show", &ShowOneChild::Show);

    r.add<ShowWhileBool>("ShowWhileBool")
        .field("animator", &ShowWhileBool::animator)
        .field("parameter", &ShowWhileBool::parameter)
        .field("target", &ShowWhileBool::target)
        .field("invert", &ShowWhileBool::invert);

    r.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume, &AudioSource::setVolume)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .property("isPlaying", &AudioSource::isPlaying)
        .property("time", &AudioSource::time);

    r.add<ParticleSystem>("ParticleSystem")
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("effect", &ParticleSystem::effect)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .property("isPlaying", &ParticleSystem::isPlaying);

    r.add<TimelinePlayer>("TimelinePlayer")
        .field("asset", &TimelinePlayer::asset)
        .field("playOnAwake", &TimelinePlayer::playOnAwake)
        .field("wrapMode", &TimelinePlayer::wrapMode)
        .field("stopped", &TimelinePlayer::stopped)
        .op("Play", [](TimelinePlayer& p) { p.play(); })
        .op("Play", [](TimelinePlayer& p, AssetRef<TimelineAsset> a) { p.play(std::move(a)); })
        .op("Stop", &TimelinePlayer::stop)
        .op("time", &TimelinePlayer::setTime)
        .property("time", &TimelinePlayer::time)
        .property("duration", &TimelinePlayer::duration)
        .property("isPlaying", &TimelinePlayer::isPlaying);

    r.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("depth", &Camera::depth);
    r.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows);
    r.add<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color);
}

}  // namespace ls
