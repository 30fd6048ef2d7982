#pragma once
// A particle effect's state: playing or not, and how long it has played (scaled time, as the
// effect moves with the game) and the effect asset its particles follow. play and stop act on the
// effects below it too, as one effect. A looping effect plays until stopped; one that does not loop
// stops after its duration.

#include "platform/core/component.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

namespace ls {

class ParticleSystem : public Component {
public:
    LS_BINDABLE(ParticleSystem);
    // Plays whenever the effect becomes active and enabled (off unless the scene says so).
    bool playOnAwake = false;
    bool loop = true;
    float duration = 5.0f;
    AssetRef<ParticleEffect> effect;  // how its particles look and move (none: a default spray)

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds since it last started playing.
    double time() const { return time_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void playThis();

    bool playing_ = false;
    double time_ = 0.0;
};

}  // namespace ls
