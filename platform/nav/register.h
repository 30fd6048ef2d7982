#pragma once
// Registers the navigation components (navigation agent, AI character control) for scene files,
// event lists and scenarios.

namespace ls {

class Registry;

void registerNav(Registry& registry);

}  // namespace ls
