/*
 * Runs a self-renewing timer: creation books the first PlayAnimation, and each run books the next
 * after a fresh random delay, whether or not it fired the trigger.
 */
#include "runner/call_ani_random.h"

#include "platform/engine/engine.h"
#include "state/modules.h"

namespace md {

void CallAniRandom::OnCreate() {
  ScheduleNext();
}

void CallAniRandom::ScheduleNext() {
  // The string must match the operation name in Describe.
  CallLater("PlayAnimation", GetEngine().GetRandom().Range(timeRandom.min, timeRandom.max));
}

void CallAniRandom::PlayAnimation() {
  GameObject& self = Object();
  GameObject* parent = self.Parent();
  GameObject* page = Modules::containMainGame.Get();
  if (self.ActiveInHierarchy() && parent && parent->ActiveInHierarchy() && page &&
      page->ActiveInHierarchy())
    if (Animator* a = myAnimator.Get()) a->SetTrigger(nameTrigger);
  ScheduleNext();
}

}  // namespace md
