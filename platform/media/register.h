#pragma once
// Registers the media components (animator, audio, particles, timelines, cameras and renderers)
// for scene files, event lists and scenarios.

namespace ls {

class Registry;

void registerMedia(Registry& registry);

}  // namespace ls
