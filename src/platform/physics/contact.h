// What a contact hook receives.
//
// Exactly one contact point per touching pair, chosen so that content can
// classify a touch by where it lands on the runner's own box:
//
//   1. The axis: the world axis (x, y or z) across which the two boxes were
//      apart at the end of the previous step. When they were apart across
//      several, a face that was already touching (within the contact skin,
//      1/1000 of a unit) wins, otherwise the axis they closed across last.
//      A ramp's slanted face counts as y or z, whichever its normal leans to
//      more. A new pair that was already overlapping at the previous step
//      (enabled in place, moved into it by the game) takes the axis of least
//      overlap.
//   2. The point: on the face of the body's box across that axis that looks
//      at the other box, clamped into the other box's extent along the axis;
//      along the other two axes, the centre of the overlap of the two boxes'
//      world bounds. A hit that the sweep found part-way through the step is
//      measured at the moment of touching, relative to the body's box.
//
// So in the local space of the body's collider (BoxCollider::ToLocalPoint) a
// landing reads y = bottom face, a side hit x = side face, and a head-on hit
// z = front face even though push-out never goes along z. The normal is the
// face's: along the chosen axis, pointing from the other collider toward the
// receiving one (a ramp's slanted face gives its own slanted normal).
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace md {

class Collider;
class GameObject;

struct Contact {
  Collider* collider = nullptr;  // the receiving side's collider
  // The collider touched. In an end event it is null once that collider has
  // been destroyed or removed; `otherObject` still tells which object it was.
  Collider* other = nullptr;
  ObjectId otherObject;
  Vec3 point;
  Vec3 normal;
  // 1 on begin. End events repeat the begin's point and normal with a count
  // of 0: the boxes no longer touch anywhere.
  int pointCount = 1;

  GameObject* OtherGameObject() const;
};

}  // namespace md
