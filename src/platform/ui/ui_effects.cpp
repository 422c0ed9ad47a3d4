/*
 * Blends a vertical gradient into the vertex colours by multiplication, leaving them unchanged
 * while the component is off.
 */
#include "platform/ui/ui_effects.h"

#include <algorithm>

namespace md {

Color Gradient::ColorAt(float t) const {
  return Lerp(colorBottom, colorTop, std::clamp(t - offset, 0.0f, 1.0f));
}

void Gradient::ModifyVertices(const UiRect& rect, std::vector<UiVertex>& vertices) const {
  if (!IsActiveAndEnabled()) return;
  for (UiVertex& v : vertices) {
    // Halfway up gives t 0.5; with offset 0.25 ColorAt then blends at 0.25, nearer colorBottom.
    float t = rect.height > 0 ? (v.y - rect.y) / rect.height : 0;
    Color g = ColorAt(t);
    v.color = {v.color.r * g.r, v.color.g * g.g, v.color.b * g.b, v.color.a * g.a};
  }
}

}  // namespace md
