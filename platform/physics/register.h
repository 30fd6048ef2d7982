#pragma once
// Registers the physics, character and navigation components (colliders, bodies, 2D colliders,
// joystick, character, cameras, vehicle, navigation agent, AI control) for scene files, event
// lists and scenarios, and adds the physics system to a World.

namespace ls {

class Registry;
class World;

void registerPhysics(Registry& registry);
// Adds a PhysicsWorld to the World.
void installPhysics(World& world);

}  // namespace ls
