#pragma once
// The inspector's view of one object: its flags and transform, then every component with every
// field its class registers, edited in place through the registry (a change applies at once),
// its event lists as their calls, its running routines and, on an Animator, its parameters.

#include <string>

namespace ls {

class GameObject;
class Registry;
class AssetLibrary;
class World;

struct FieldEditContext {
    const Registry& registry;
    const AssetLibrary& assets;
    const World& world;      // object references are typed as paths and found here
    std::string& editError;  // why the last edit was refused, shown until another one is
};

void drawObjectFields(GameObject& obj, const FieldEditContext& ctx);

}  // namespace ls
