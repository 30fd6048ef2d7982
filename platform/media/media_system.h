#pragma once
// The media side of a World: starts a run with the listener at full volume and no sky, and gives
// each scene that names a sky that sky when the scene goes live. Add one per World (installMedia).

#include "platform/core/system.h"

namespace ls {

class MediaSystem : public System {
public:
    MediaSystem();
    void sceneLoaded(World& world, Scene& scene) override;
};

// Adds the media systems to a World.
void installMedia(World& world);

}  // namespace ls
