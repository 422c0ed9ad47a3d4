/*
 * Turns a pointer position on the slider's rectangle into a value and shows that value through
 * anchors. Press and drag both end in SetValue, which notifies handlers only on a change.
 * UpdateVisuals reads the value back as a fraction and leaves the anchors across the slider's axis
 * alone.
 */
#include "platform/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace md {

float UiSlider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void UiSlider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * t);
}

void UiSlider::SetValue(float v) {
  // minValue may lie above maxValue, but clamp needs its bounds in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value) return;
  // Stored before the handlers run, so one that sets the same value again returns above instead of
  // looping.
  value = v;
  std::vector<UiCall> calls = onValueChanged;
  auto listeners = listeners_;
  for (const UiCall& c : calls) InvokeUiCall(c);
  for (auto& l : listeners) l(value);
}

void UiSlider::SetFromPosition(Vec2 p) {
  auto* rt = Object().GetComponent<RectTransform>();
  if (!rt) return;
  const UiRect& r = rt->LastRect();
  bool vertical = direction >= 2;
  float t = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0)
                     : (r.width > 0 ? (p.x - r.x) / r.width : 0);
  // With direction 1, a press at 30% of the width counts as 0.7.
  if (direction == 1 || direction == 3) t = 1 - t;
  SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

bool UiSlider::OnPointerDown(Vec2 position) {
  if (interactable) SetFromPosition(position);
  return true;
}

void UiSlider::OnPointerDrag(Vec2 position, Vec2) {
  if (interactable) SetFromPosition(position);
}

void UiSlider::UpdateVisuals() {
  // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the handle's two anchors share one
  // point, 0.3 or 0.7.
  float t = NormalizedValue();
  bool vertical = direction >= 2, reversed = direction == 1 || direction == 3;
  int axis = vertical ? 1 : 0;
  auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (GameObject* f = fillRect.Get())
    if (auto* rt = f->GetComponent<RectTransform>()) {
      set(rt->anchorMin, reversed ? 1 - t : 0);
      set(rt->anchorMax, reversed ? 1 : t);
    }
  if (GameObject* h = handleRect.Get())
    if (auto* rt = h->GetComponent<RectTransform>()) {
      set(rt->anchorMin, reversed ? 1 - t : t);
      set(rt->anchorMax, reversed ? 1 - t : t);
    }
}

}  // namespace md
