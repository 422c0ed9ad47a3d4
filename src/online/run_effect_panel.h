// A panel that plays itself in and out through its object's animator: shown
// for a moment on arrival (the race view's win or lose panel, the loading
// screen's closing effect), it opens at once and removes itself when its run
// is over; CallClose plays it out early. A clip fades the whole panel through
// a UiCanvasGroup on the same object.
#pragma once

#include "platform/engine/component.h"

namespace md {

class RunEffectPanel : public Component {
  MD_COMPONENT(RunEffectPanel)

 public:
  bool startOpen = true;
  float timeRun = 1.1f;  // seconds from opening until the panel's object goes

  static void Describe(TypeBuilder<RunEffectPanel>& t) {
    t.Field("startOpen", &RunEffectPanel::startOpen)
        .Field("timeRun", &RunEffectPanel::timeRun)
        .Operation("CallClose", &RunEffectPanel::CallClose);
  }

  void OnCreate() override;
  void CallClose();
};

}  // namespace md
