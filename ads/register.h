#pragma once
// Registers the ad and analytics classes (fields and operations) for scene files, event lists
// and scenarios.

namespace ls {

class Registry;

void registerAds(Registry& registry);

}  // namespace ls
