// The dynamic body: what moves the runner between the game's own writes to
// its position. There is no mass: velocity changes are given directly, and
// the body never turns (its angular velocity is always zero).
//
// Each step, a body that is neither kinematic nor asleep gains gravity,
// loses drag, and moves by its velocity from wherever the game left its
// object (the step takes that position as given and does not sweep the
// game's own writes). Its colliders are then swept against the static boxes
// and pushed out of them along x or y, never z, and the velocity along the
// push is zeroed. A kinematic body is moved only by the game: it pushes
// nothing and makes no contacts, but still enters triggers.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_info.h"

namespace md {

class Collider;
class PhysicsWorld;

class PhysicsBody : public Component {
  MD_COMPONENT(PhysicsBody)
 public:
  bool isKinematic = false;
  bool useGravity = true;
  Vec3 gravity{0, -9.81f, 0};  // units per second squared
  float drag = 0;              // per second; 0 keeps the velocity
  // Only for drawing: the renderer may draw the body between its last two
  // step positions (InterpolatedPosition). The simulation ignores it.
  bool interpolate = false;

  PhysicsBody() = default;
  PhysicsBody(const PhysicsBody& other)
      : Component(other),
        isKinematic(other.isKinematic),
        useGravity(other.useGravity),
        gravity(other.gravity),
        drag(other.drag),
        interpolate(other.interpolate) {}
  ~PhysicsBody() override;

  Vec3 Velocity() const { return velocity_; }
  // A non-zero velocity wakes the body.
  void SetVelocity(Vec3 v);
  // Adds to the velocity at once and wakes the body.
  void AddVelocityChange(Vec3 dv);
  Vec3 AngularVelocity() const { return {}; }

  // Asleep, the body keeps its place: no gravity, no velocity. It is still
  // pushed out of boxes that run into it, and wakes when a contact begins or
  // ends, or on WakeUp, SetVelocity or AddVelocityChange.
  void Sleep();
  void WakeUp() { sleeping_ = false; }
  bool IsSleeping() const { return sleeping_; }

  // Where the last two steps left the body, for drawing between them.
  Vec3 PreviousPosition() const { return previousPosition_; }
  Vec3 StepPosition() const { return stepPosition_; }
  Vec3 InterpolatedPosition(float alpha) const {
    return interpolate ? Lerp(previousPosition_, stepPosition_, alpha) : stepPosition_;
  }

  const std::vector<Collider*>& Colliders() const { return colliders_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<PhysicsBody>& t) {
    t.Field("isKinematic", &PhysicsBody::isKinematic)
        .Field("useGravity", &PhysicsBody::useGravity)
        .Field("gravity", &PhysicsBody::gravity)
        .Field("drag", &PhysicsBody::drag)
        .Field("interpolate", &PhysicsBody::interpolate)
        .Operation("Sleep", &PhysicsBody::Sleep)
        .Operation("WakeUp", &PhysicsBody::WakeUp);
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  std::vector<Collider*> colliders_;
  Vec3 velocity_;
  Vec3 previousPosition_;
  Vec3 stepPosition_;
  bool sleeping_ = false;
};

}  // namespace md
