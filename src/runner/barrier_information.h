// The barrier record: on the object that carries a barrier's collider, it
// tells the runner how a contact with that barrier counts. It lives with the
// runner, which reads its fields on every contact; the track lays and clears
// the barriers. The record itself only chooses its parent.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "runner/barrier_types.h"

namespace md {

class BarrierInformation : public Component {
  MD_COMPONENT(BarrierInformation)

 public:
  bool supportSkis = false;  // a hoverboard rides up along it instead of stumbling
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false;    // a wall on the runner's left
  bool isWallRight = false;   // checked after isWallLeft
  bool neverDestroy = false;  // never cleared; the ground probe counts it as ground
  // What is hidden (and whose controller is disarmed) when the barrier is
  // cleared; the record's own object when none is authored.
  ObjectRef parentBarrier;

  static void Describe(TypeBuilder<BarrierInformation>& t) {
    t.Field("supportSkis", &BarrierInformation::supportSkis)
        .Field("typeBarrier", &BarrierInformation::typeBarrier)
        .Field("typeFalling", &BarrierInformation::typeFalling)
        .Field("isWallLeft", &BarrierInformation::isWallLeft)
        .Field("isWallRight", &BarrierInformation::isWallRight)
        .Field("neverDestroy", &BarrierInformation::neverDestroy)
        .Field("parentBarrier", &BarrierInformation::parentBarrier);
  }

  // Chosen when the copy is made rather than at its first update, so a pooled
  // segment that has never been laid already answers with its parent.
  void OnCreate() override {
    if (!parentBarrier.Get()) parentBarrier = Object().Ref();
  }
};

}  // namespace md
