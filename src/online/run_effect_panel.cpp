#include "online/run_effect_panel.h"

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_graphic.h"

namespace md {

namespace {

void Trigger(GameObject& object, const char* trigger) {
  if (auto* animator = object.GetComponent<Animator>()) animator->SetTrigger(trigger);
}

template <class Fn>
void ForEachGraphic(GameObject& object, Fn&& fn) {
  for (size_t s = 0; s < object.ComponentSlots(); ++s)
    if (auto* g = dynamic_cast<UiGraphic*>(object.ComponentAt(s)))
      fn(object, static_cast<uint32_t>(s), *g);
  for (GameObject* child : object.Children()) ForEachGraphic(*child, fn);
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

void RunEffectPanel::SetAnimatedProperty(std::string_view property, const float* values,
                                         int count) {
  if (property != "alpha" || count < 1) return;
  // The authored alphas are read on the first fade (the animator may pose the
  // panel before this component's own create hook runs).
  if (!collected_) {
    collected_ = true;
    ForEachGraphic(Object(), [this](GameObject& o, uint32_t slot, UiGraphic& g) {
      faded_.push_back({ObjectRef(&o), slot, g.color.a});
    });
  }
  for (const Faded& f : faded_)
    if (GameObject* o = f.object.Get())
      if (auto* g = dynamic_cast<UiGraphic*>(o->ComponentAt(f.slot)))
        g->color.a = f.alpha * values[0];
}

}  // namespace md
