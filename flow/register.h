#pragma once
// Registers the game-flow classes (screens, level controller, sound) for scene files, event lists
// and scenarios.

namespace ls {

class Registry;

void registerFlow(Registry& registry);

}  // namespace ls
