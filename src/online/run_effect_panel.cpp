#include "online/run_effect_panel.h"

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"

namespace md {

namespace {

void Trigger(GameObject& object, const char* trigger) {
  if (auto* animator = object.GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

void RunEffectPanel::OnCreate() {
  if (!startOpen) return;
  Trigger(Object(), "TriOpen");
  // A panel shown once needs nobody to take it down.
  GetEngine().Destroy(&Object(), timeRun);
}

void RunEffectPanel::CallClose() {
  Trigger(Object(), "TriClose");
}

}  // namespace md
