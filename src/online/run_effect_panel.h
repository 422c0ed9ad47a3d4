// A panel that plays itself in and out through its object's animator: shown
// for a moment on arrival (the race view's win or lose panel, the loading
// screen's closing effect), it opens at once and removes itself when its run
// is over; CallClose plays it out early. Clips may fade the whole panel with
// an "alpha" curve, which scales the authored alpha of every picture and text
// under it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation/animated_property.h"
#include "platform/engine/component.h"

namespace md {

class RunEffectPanel : public Component, public AnimatedPropertyTarget {
  MD_COMPONENT(RunEffectPanel)

 public:
  bool startOpen = true;
  float timeRun = 1.1f;  // seconds from opening until the panel's object goes

  RunEffectPanel() = default;
  RunEffectPanel(const RunEffectPanel& o)
      : Component(o), startOpen(o.startOpen), timeRun(o.timeRun) {}

  static void Describe(TypeBuilder<RunEffectPanel>& t) {
    t.Field("startOpen", &RunEffectPanel::startOpen)
        .Field("timeRun", &RunEffectPanel::timeRun)
        .Operation("CallClose", &RunEffectPanel::CallClose);
  }

  void OnCreate() override;
  void CallClose();

  bool HasAnimatedProperty(std::string_view property) const override { return property == "alpha"; }
  void SetAnimatedProperty(std::string_view property, const float* values, int count) override;

 private:
  struct Faded {
    ObjectRef object;
    uint32_t slot;
    float alpha;  // as authored
  };
  std::vector<Faded> faded_;
  bool collected_ = false;
};

}  // namespace md
