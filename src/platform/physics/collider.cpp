/*
 * Ties a collider to the physics world and answers questions about its box. The world sets and
 * clears `world_`, which makes a repeated enable or disable do nothing and tells the destructor
 * whether there is still something to unregister.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"

namespace md {

GameObject* Contact::OtherGameObject() const {
  return other ? &other->Object() : nullptr;
}

Collider::~Collider() {
  // The engine's own teardown deletes objects without disable hooks.
  if (world_) world_->Unregister(*this);
}

void Collider::OnEnable() {
  if (world_) return;
  if (PhysicsWorld* world = GetEngine().GetService<PhysicsWorld>()) world->Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

namespace {
// Built afresh from the transform at each call, so it can differ from the box the world stored at
// its last step.
physics_detail::BoxShape CurrentShape(const Collider& c) {
  return physics_detail::MakeBoxShape(c.Object().GetTransform().WorldMatrix(), c.center, c.size);
}
}  // namespace

Bounds Collider::GetBounds() const {
  physics_detail::BoxShape s = CurrentShape(*this);
  return {s.Min(), s.Max()};
}

bool Collider::ContainsPoint(Vec3 p) const {
  return physics_detail::BoxContains(CurrentShape(*this), p);
}

Vec3 Collider::ToLocalPoint(Vec3 worldPoint) const {
  return Object().GetTransform().InverseTransformPoint(worldPoint);
}

}  // namespace md
