#pragma once
// Registers the activity framework's classes and the Cutscene enumeration for scene files,
// event lists and scenarios.

namespace ls {

class Registry;

void registerActivities(Registry& registry);

}  // namespace ls
