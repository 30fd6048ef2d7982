/*
 * Keeps the playing flag and elapsed time of an effect, and passes play and stop down the object
 * tree.
 */
#include "platform/media/particles.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {
namespace {

// Goes depth first through the systems beneath `obj`, not those on `obj` itself; a destroyed child
// is skipped with its whole subtree.
template <typename F>
void forEachBelow(GameObject& obj, F&& f) {
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        GameObject& child = obj.child(i);
        if (child.isDestroyed()) continue;
        for (ParticleSystem* p : child.getComponents<ParticleSystem>()) f(*p);
        forEachBelow(child, f);
    }
}

}  // namespace

void ParticleSystem::playThis() {
    // An inactive effect shows nothing, so it does not start.
    if (!enabled() || !gameObject().activeInHierarchy()) return;
    // Playing an effect that already plays restarts its time at 0.
    playing_ = true;
    time_ = 0.0;
}

void ParticleSystem::play() {
    playThis();
    forEachBelow(gameObject(), [](ParticleSystem& p) { p.playThis(); });
}

void ParticleSystem::stop() {
    playing_ = false;
    forEachBelow(gameObject(), [](ParticleSystem& p) { p.playing_ = false; });
}

void ParticleSystem::onEnable() {
    // Starts this effect alone; those below go by their own playOnAwake.
    if (playOnAwake) playThis();
}

void ParticleSystem::onDisable() {
    playing_ = false;
}

void ParticleSystem::update() {
    if (!playing_) return;
    time_ += world().time().deltaTime;
    // The time keeps its overshoot: with a duration of 5, a step of 0.02 from 4.99 stops it at
    // 5.01.
    if (!loop && time_ >= duration) playing_ = false;
}

void ParticleSystem::bind(ClassBuilder<ParticleSystem>& b) {
    b.field(LS_NAMED(playOnAwake))
        .field(LS_NAMED(loop))
        .field(LS_NAMED(duration))
        .field(LS_NAMED(effect))
        .op("Play", &Self::play)
        .op("Stop", &Self::stop)
        .property(LS_NAMED(isPlaying));
}

}  // namespace ls
