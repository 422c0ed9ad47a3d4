// A slider: a value between two ends chosen by pressing or dragging along it.
// The fill and the handle follow the value at every layout pass.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/ui_button.h"

namespace md {

class UiSlider : public Component, public UiPointerHandler {
  MD_COMPONENT(UiSlider)
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
  int direction = 0;     // 0 left to right, 1 right to left, 2 bottom to top, 3 top to bottom
  ObjectRef fillRect;    // stretched from the start to the value
  ObjectRef handleRect;  // placed at the value
  std::vector<UiCall> onValueChanged;

  static void Describe(TypeBuilder<UiSlider>& t) {
    t.Field("minValue", &UiSlider::minValue)
        .Field("maxValue", &UiSlider::maxValue)
        .Field("value", &UiSlider::value)
        .Field("wholeNumbers", &UiSlider::wholeNumbers)
        .Field("interactable", &UiSlider::interactable)
        .Field("direction", &UiSlider::direction)
        .Field("fillRect", &UiSlider::fillRect)
        .Field("handleRect", &UiSlider::handleRect)
        .Field("onValueChanged", &UiSlider::onValueChanged);
  }

  // Clamps (and rounds, for whole numbers); tells listeners when it changed.
  void SetValue(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  void AddValueListener(std::function<void(float)> l) { listeners_.push_back(std::move(l)); }

  bool OnPointerDown(Vec2 position) override;
  void OnPointerDrag(Vec2 position, Vec2 delta) override;
  bool WantsMoves() const override { return true; }

  // Places the fill and handle (the UI calls this before laying out children).
  void UpdateVisuals();

 private:
  void SetFromPosition(Vec2 position);
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace md
