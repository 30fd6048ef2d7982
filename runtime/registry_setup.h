#pragma once
// Every component class the game's scene files can name: each folder's register function, in
// dependency order (engine folders first).

namespace ls {

class Registry;

void registerAll(Registry& registry);

}  // namespace ls
