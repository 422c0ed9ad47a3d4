// Fires an animator trigger at random intervals (a character fidgeting on the
// menu). It keeps rescheduling itself while the game page is hidden, so it
// picks up at once when the page shows again, but fires only while the page,
// its object and its parent are all showing.
#pragma once

#include <string>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ranges.h"

namespace md {

class CallAniRandom : public Component {
  MD_COMPONENT(CallAniRandom)

 public:
  ComponentRef<Animator> myAnimator;
  std::string nameTrigger = "TriPlay";
  RangeF timeRandom{1, 5};

  void OnCreate() override;
  void PlayAnimation();

  static void Describe(TypeBuilder<CallAniRandom>& t) {
    t.Field("myAnimator", &CallAniRandom::myAnimator)
        .Field("nameTrigger", &CallAniRandom::nameTrigger)
        .Field("timeRandom", &CallAniRandom::timeRandom)
        .Operation("PlayAnimation", &CallAniRandom::PlayAnimation);
  }

 private:
  void ScheduleNext();
};

}  // namespace md
