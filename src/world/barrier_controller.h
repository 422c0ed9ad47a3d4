// The barrier controller on a barrier's root object (a display object of its
// segment). Laying the segment calls CallStart, which decides by the game's
// status and the barrier's distance whether it shows, hides, or gives its
// place to a replacement; an armed barrier moves every physics step once it
// is near (oncoming trains), hides itself once far behind the runner, and
// sounds its horn and lights up once per arming when it reaches the runner's
// lane. Clearing the barriers around the runner calls ResetBarrier.
//
// Lifetimes: the authored fields are the template's; statusPlay and startNow
// live from one arming to the next.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "runner/item_information.h"

namespace md {

class BarrierController : public Component, public ArmedOnLay {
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

  void CallStart() override;
  void ResetBarrier() { startNow = false; }
  void PhysicsStep() override;

  // Whether a barrier whose near end is at `nearEnd` may show in the current
  // game status (the first of the arming rules).
  static bool MayShowNow(float nearEnd);
};

}  // namespace md
