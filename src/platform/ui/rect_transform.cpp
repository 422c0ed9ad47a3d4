/*
 * Places a UI rectangle inside its parent from anchors, pivot, offset and size, and clips or maps
 * rectangles.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace md {

UiRect UiRect::Intersect(const UiRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(Right(), o.Right()), y1 = std::min(Top(), o.Top());
  // Spans 0 to 10 and 20 to 30 give width 0, not -10.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UiRect UiMapping::Apply(const UiRect& r) const {
  Vec2 a = Apply(Vec2{r.x, r.y}), b = Apply(Vec2{r.Right(), r.Top()});
  // A negative scale swaps the corners, hence the minimum and the absolute value.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  float ax0 = parent.x + anchorMin.x * parent.width, ax1 = parent.x + anchorMax.x * parent.width;
  float ay0 = parent.y + anchorMin.y * parent.height, ay1 = parent.y + anchorMax.y * parent.height;
  UiRect r;
  // In a parent at x 0 and 480 wide, anchors 0 and 1 with sizeDelta -20 give width 460; with pivot
  // 0.5 and no offset, px is 240 and x is 10.
  r.width = ax1 - ax0 + sizeDelta.x;
  r.height = ay1 - ay0 + sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  r.x = px - pivot.x * r.width;
  r.y = py - pivot.y * r.height;
  return r;
}

void RectTransform::SetSize(Vec2 size) {
  sizeDelta = size;
}

}  // namespace md
