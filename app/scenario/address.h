#pragma once
// Finds the object a scenario address names, in the live world.

#include <string>

#include "app/scenario/script.h"

namespace ls {
class GameObject;
class Registry;
class World;
}  // namespace ls

namespace ls::scenario {

struct Found {
    GameObject* object = nullptr;
    std::string missing;  // why there is no object ("no object /Canvas/Ok"), when there is none
};

Found findObject(const ObjectAddress& address, const World& world, const Registry& registry);

}  // namespace ls::scenario
