// Colliders: boxes on scene objects that follow their object's transform,
// scale and rotation included. A collider takes part in physics while its
// object is active and it is enabled; it registers itself with the engine's
// PhysicsWorld service then (with no world it does nothing).
//
// A collider belongs to the nearest enabled PhysicsBody on its object or an
// ancestor, found when it is enabled (re-enable a collider moved to another
// body); colliders without one are static: the track's boxes, moved by
// their transforms every step. Contact and trigger hooks go to the
// collider's own object, to the body's object, and to the other collider's
// object, static ones included (see contact.h for the contact point).
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/type_info.h"
#include "platform/physics/physics_types.h"

namespace md {

class PhysicsWorld;
class PhysicsBody;

class Collider : public Component {
 public:
  // The box in the object's local space, before the object's scale.
  Vec3 center;
  Vec3 size = Vec3::One();
  // A trigger reports entries (OnTriggerEnter, once per touch) and never
  // pushes; rays skip it unless asked, sphere overlaps find it.
  bool isTrigger = false;

  Collider() = default;
  // Copies carry the authored fields only, never the registration.
  Collider(const Collider& other)
      : Component(other), center(other.center), size(other.size), isTrigger(other.isTrigger) {}
  ~Collider() override;

  // World bounds of the box as its transform places it now.
  Bounds GetBounds() const;
  // True when `p` lies in the box itself (exact for turned boxes), faces included.
  bool ContainsPoint(Vec3 p) const;
  // `p` in the local space of the collider's object, scale included: the
  // space of `center` and `size`. A point on the box's top face reads
  // y = center.y + size.y / 2.
  Vec3 ToLocalPoint(Vec3 worldPoint) const;

  PhysicsBody* AttachedBody() const { return body_; }
  bool IsRegistered() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::center)
        .Field("size", &Collider::size)
        .Field("isTrigger", &Collider::isTrigger);
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;
  int32_t worldIndex_ = -1;
};

// Every collider is a box (the track is made of them); this is the type that
// templates name.
class BoxCollider : public Collider {
  MD_COMPONENT(BoxCollider)
 public:
  static void Describe(TypeBuilder<BoxCollider>& t) { t.Inherit<Collider>(); }
};

}  // namespace md
