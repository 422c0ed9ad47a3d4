/*
 * Registers the collider and body types with the caller's registry.
 */
#include "platform/physics/physics_world.h"

namespace md {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Register<BoxCollider>();
  registry.Register<PhysicsBody>();
}

}  // namespace md
