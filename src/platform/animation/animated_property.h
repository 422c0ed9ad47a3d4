// How a clip reaches values that are not a transform: a component that owns
// named float properties (a UI rectangle's alpha or anchored position, a
// material's glow) implements this interface next to md::Component, and any
// clip curve whose property is not one of the transform's is offered to it.
//
//   class Panel : public Component, public AnimatedPropertyTarget { ... };
//
// Values arrive with their authored width (1 to 4 floats); the component
// decides how to read them (alpha: 1, anchoredPosition: 2, colour: 4).
#pragma once

#include <string_view>

namespace md {

class AnimatedPropertyTarget {
 public:
  virtual ~AnimatedPropertyTarget() = default;
  // Whether `property` is one of this component's; asked once when a clip is
  // bound, so answering must be cheap but need not be fast.
  virtual bool HasAnimatedProperty(std::string_view property) const = 0;
  virtual void SetAnimatedProperty(std::string_view property, const float* values, int count) = 0;
};

}  // namespace md
