#pragma once
// Registers the mini-game classes (quiz, drag-and-drop care, prisoner capture, police exercise,
// swimming race, props) for scene files, event lists and scenarios.

namespace ls {

class Registry;

void registerMinigames(Registry& registry);

}  // namespace ls
