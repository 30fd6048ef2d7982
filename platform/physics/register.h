#pragma once
// Registers the physics and character components (colliders, bodies, 2D colliders, joystick,
// character, cameras, vehicle) for scene files, event lists and scenarios, and adds the physics
// system to a World.

namespace ls {

class Registry;
class World;

void registerPhysics(Registry& registry);
// Adds a PhysicsWorld to the World.
void installPhysics(World& world);

}  // namespace ls
