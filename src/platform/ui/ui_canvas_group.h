// A group's opacity: multiplies the alpha of every graphic on its object and
// below, so a dialog's clip can fade the whole dialog with one curve
// (".alpha"). A group at alpha 0 draws nothing and takes no pointer.
#pragma once

#include "platform/animation/animated_property.h"
#include "platform/engine/component.h"

namespace md {

class UiCanvasGroup : public Component, public AnimatedPropertyTarget {
  MD_COMPONENT(UiCanvasGroup)
 public:
  float alpha = 1;

  static void Describe(TypeBuilder<UiCanvasGroup>& t) { t.Field("alpha", &UiCanvasGroup::alpha); }

  bool HasAnimatedProperty(std::string_view property) const override { return property == "alpha"; }
  void SetAnimatedProperty(std::string_view, const float* values, int count) override {
    if (count >= 1) alpha = values[0];
  }
};

}  // namespace md
