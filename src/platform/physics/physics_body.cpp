/*
 * Enters a body into the physics world on enable, takes it out on disable or destruction, and
 * changes the velocity and sleep flag that the step reads. Only the destructor leaves its
 * colliders without a search for another body.
 */
#include "platform/physics/physics_body.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace md {

PhysicsBody::~PhysicsBody() {
  // The engine's own teardown deletes objects without disable hooks.
  if (world_) world_->RemoveBody(*this, /*findNewBodies=*/false);
}

void PhysicsBody::OnEnable() {
  if (world_) return;
  if (PhysicsWorld* world = GetEngine().GetService<PhysicsWorld>()) world->AddBody(*this);
}

void PhysicsBody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void PhysicsBody::SetVelocity(Vec3 v) {
  velocity_ = v;
  if (!(v == Vec3::Zero())) sleeping_ = false;
}

void PhysicsBody::AddVelocityChange(Vec3 dv) {
  velocity_ += dv;
  sleeping_ = false;
}

void PhysicsBody::Sleep() {
  velocity_ = {};
  sleeping_ = true;
}

}  // namespace md
