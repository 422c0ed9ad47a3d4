// The barrier controller on a barrier's root object (a display object of its
// segment). Laying the segment calls CallStart; clearing the barriers around
// the runner calls ResetBarrier. The fields are the authored ones the barrier
// rules read; for now arming only shows the barrier and marks it armed, so a
// laid barrier stands where it was authored.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace md {

class BarrierController : public Component {
  MD_COMPONENT(BarrierController)

 public:
  float lengthBarrier = 0;  // along z; the near end is at z - 0.5 * lengthBarrier
  int percentShow = 100;
  float speedMove = 0;    // per physics step, times the game speed; negative comes closer
  ObjectRef objectOther;  // shown in its place when it is not shown
  float farMoreHide = 0;
  ObjectRef listLights;
  AudioClipRef audioHorn;
  int percentPlay = 100;
  float distancePlay = 70;
  bool statusPlay = false;  // the horn check has happened since arming
  bool startNow = false;    // armed

  static void Describe(TypeBuilder<BarrierController>& t) {
    t.Field("lengthBarrier", &BarrierController::lengthBarrier)
        .Field("percentShow", &BarrierController::percentShow)
        .Field("speedMove", &BarrierController::speedMove)
        .Field("objectOther", &BarrierController::objectOther)
        .Field("farMoreHide", &BarrierController::farMoreHide)
        .Field("listLights", &BarrierController::listLights)
        .Field("audioHorn", &BarrierController::audioHorn)
        .Field("percentPlay", &BarrierController::percentPlay)
        .Field("distancePlay", &BarrierController::distancePlay)
        .Operation("CallStart", &BarrierController::CallStart)
        .Operation("ResetBarrier", &BarrierController::ResetBarrier);
  }

  void CallStart() {
    if (GameObject* lights = listLights.Get()) lights->SetActive(false);
    statusPlay = false;
    startNow = true;
  }
  void ResetBarrier() { startNow = false; }
};

}  // namespace md
