#pragma once
// Registers the presentation classes (model animation switches, doors, the character viewer and
// its trails) for scene files, event lists and scenarios.

namespace ls {

class Registry;

void registerPresentation(Registry& registry);

}  // namespace ls
