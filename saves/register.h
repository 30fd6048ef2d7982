#pragma once
// Registers the game's save accessors (SaveManager) for scene files, event lists and scenarios.
// The preference keys themselves (PlayerPrefsManager) are C++ only.

namespace ls {

class Registry;

void registerSaves(Registry& registry);

}  // namespace ls
