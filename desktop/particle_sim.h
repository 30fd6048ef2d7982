#pragma once
// Where the particles of a playing effect are at a moment, worked out from the effect's asset and
// how long it has played: particle k is born at k / rate (the burst at 0), so the same time gives
// the same picture and nothing is kept between frames. Particles move from where the emitter is
// now, so an effect carried along keeps its spray with it.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "desktop/billboard.h"
#include "platform/data/assets.h"

namespace ls {

// The look of an effect with no asset: a small spray of warm and cool sparks.
const ParticleEffect& defaultParticleEffect();

// Appends the live particles of `effect` after `time` seconds of play, from an emitter at
// `emitter` (its world matrix: particles leave along its +Y). At most `limit` particles.
void emitParticles(const ParticleEffect& effect, double time, const glm::mat4& emitter,
                   std::uint32_t seed, std::vector<Billboard>& out, int limit = 400);

}  // namespace ls
