// The rectangle of a UI object inside its parent's: anchors (fractions of the
// parent's rectangle), a pivot (a fraction of its own), the pivot's position
// from the anchors and the size beyond the anchors' span. Units are those of
// the 480×800 reference canvas; y grows upward.
#pragma once

#include "platform/animation/animated_property.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace md {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
  float Right() const { return x + width; }
  float Top() const { return y + height; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  UiRect Intersect(const UiRect& o) const;
  bool operator==(const UiRect&) const = default;
};

// Scale and offset from a rectangle's units to screen pixels (the objects'
// local scale composes into it, so a dialog can grow from its pivot).
struct UiMapping {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
  Vec2 Invert(Vec2 p) const {
    return {sx != 0 ? (p.x - tx) / sx : 0, sy != 0 ? (p.y - ty) / sy : 0};
  }
  UiRect Apply(const UiRect& r) const;
};

class RectTransform : public Component, public AnimatedPropertyTarget {
  MD_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  static void Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  }

  // Clips may move the rectangle (".anchoredPosition", two values).
  bool HasAnimatedProperty(std::string_view property) const override {
    return property == "anchoredPosition";
  }
  void SetAnimatedProperty(std::string_view, const float* values, int count) override {
    if (count >= 2) anchoredPosition = {values[0], values[1]};
  }

  // This rectangle inside a parent rectangle (both in the parent's units).
  UiRect RectIn(const UiRect& parent) const;
  // The size of a rectangle whose anchors meet at a point.
  void SetSize(Vec2 size);
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // Results of the UI's last layout pass: the rectangle in its canvas's units
  // before any scaling, and the mapping to screen pixels.
  const UiRect& LastRect() const { return rect_; }
  const UiMapping& LastMapping() const { return mapping_; }
  UiRect LastScreenRect() const { return mapping_.Apply(rect_); }
  bool LaidOut() const { return laidOut_; }
  // Moves the last rectangle with a change made between passes (a scroll
  // view reads its content's bounds again before the next pass).
  void OffsetLastRect(Vec2 d) {
    rect_.x += d.x;
    rect_.y += d.y;
  }

 private:
  friend class UiSystem;
  UiRect rect_;
  UiMapping mapping_;
  bool laidOut_ = false;
};

}  // namespace md
