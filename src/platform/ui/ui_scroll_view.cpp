/*
 * Moves the content by dragging while a pointer is down and by Step after it is released.
 * OnPointerDown records where pointer and content started; each drag places the content from
 * those, corrects it at the edges and blends the pointer's speed into velocity_. Step then coasts
 * on that speed or springs back. Bounds come from cached rectangles, which MoveContent shifts too,
 * so moves and checks can alternate within a frame.
 */
#include "platform/ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"

namespace md {

namespace {

// How far a pull of `overStretch` past the edge actually moves: less and
// less the further it goes, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5; the sign of the pull
  // is put back last.
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring, with e standing in for exp(-x). The velocity carries over between
// calls, so each axis needs its own.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the target from either side; stopping there prevents an
  // overshoot.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

RectTransform* UiScrollView::ContentRect() const {
  GameObject* c = content.Get();
  return c ? c->GetComponent<RectTransform>() : nullptr;
}

UiRect UiScrollView::ViewRect() const {
  GameObject* v = viewport.Get();
  if (!v) v = &Object();
  auto* rt = v->GetComponent<RectTransform>();
  return rt ? rt->LastRect() : UiRect{};
}

UiRect UiScrollView::ContentBounds() const {
  RectTransform* rt = ContentRect();
  return rt ? rt->LastRect() : UiRect{};
}

Vec2 UiScrollView::OutOfBounds() const {
  UiRect view = ViewRect(), c = ContentBounds();
  Vec2 off;
  // A content smaller than the view rests at the view's top (or left) edge.
  if (c.width <= view.width)
    off.x = view.x - c.x;
  else if (c.x > view.x)
    off.x = view.x - c.x;
  else if (c.Right() < view.Right())
    off.x = view.Right() - c.Right();
  if (c.height <= view.height)
    off.y = view.Top() - c.Top();
  else if (c.Top() < view.Top())
    off.y = view.Top() - c.Top();
  else if (c.y > view.y)
    off.y = view.y - c.y;
  // A locked axis reports no offset, matching MoveContent, which would not move it.
  if (!horizontal) off.x = 0;
  if (!vertical) off.y = 0;
  return off;
}

void UiScrollView::MoveContent(Vec2 delta) {
  RectTransform* rt = ContentRect();
  if (!rt) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  rt->anchoredPosition = rt->anchoredPosition + delta;
  // Keep the cached rectangle in step so bounds read right before the next pass.
  rt->OffsetLastRect(delta);
}

Vec2 UiScrollView::NormalizedPosition() const {
  UiRect view = ViewRect(), c = ContentBounds();
  Vec2 p;
  // A content 300 wide in a view of 100, shifted 50 to the left, gives 50 / 200 = 0.25.
  if (c.width > view.width) p.x = (view.x - c.x) / (c.width - view.width);
  if (c.height > view.height) p.y = (view.y - c.y) / (c.height - view.height);
  return p;
}

void UiScrollView::SetNormalizedPosition(Vec2 p) {
  UiRect view = ViewRect(), c = ContentBounds();
  Vec2 delta;
  // Solves the formula of NormalizedPosition for the content's edge, then subtracts where that
  // edge is now.
  if (c.width > view.width) delta.x = (view.x - p.x * (c.width - view.width)) - c.x;
  if (c.height > view.height) delta.y = (view.y - p.y * (c.height - view.height)) - c.y;
  MoveContent(delta);
  velocity_ = {};
}

bool UiScrollView::OnPointerDown(Vec2 position) {
  dragging_ = true;
  pointerStart_ = lastPointer_ = position;
  RectTransform* rt = ContentRect();
  contentStart_ = rt ? rt->anchoredPosition : Vec2{};
  velocity_ = {};
  return true;
}

void UiScrollView::OnPointerDrag(Vec2 position, Vec2) {
  RectTransform* rt = ContentRect();
  if (!dragging_ || !rt) return;
  // Measured from the start of the drag, so earlier edge corrections do not add up and the offset
  // below covers the whole pull.
  Vec2 target = contentStart_ + (position - pointerStart_);
  Vec2 delta = target - rt->anchoredPosition;
  MoveContent(delta);
  Vec2 off = OutOfBounds();
  UiRect view = ViewRect();
  if (movementType == kElastic) {
    // Give way past the edge by the rubber curve of how far it is pulled.
    Vec2 fix;
    // The full offset would return the content to the edge; holding back the rubber part leaves it
    // a little past. For -100 in a view of 100 the fix is -64.5, so 35.5 still shows.
    if (off.x != 0) fix.x = off.x - RubberDelta(off.x, view.width);
    if (off.y != 0) fix.y = off.y - RubberDelta(off.y, view.height);
    MoveContent(fix);
  } else if (movementType == kClamped) {
    MoveContent(off);
  }
  float dt = Object().GetEngine().GetClock().UnscaledDeltaTime();
  if (dt > 0) {
    Vec2 v = (position - lastPointer_) * (1 / dt);
    // Goes halfway to the latest pointer speed each time, which evens out jumps between events.
    velocity_ = {velocity_.x + (v.x - velocity_.x) * 0.5f,
                 velocity_.y + (v.y - velocity_.y) * 0.5f};
  }
  lastPointer_ = position;
}

void UiScrollView::OnPointerUp(Vec2, bool) {
  dragging_ = false;
}

void UiScrollView::LateUpdate() {
  Step(Object().GetEngine().GetClock().UnscaledDeltaTime());
}

void UiScrollView::Step(float dt) {
  if (dragging_ || dt <= 0 || !ContentRect()) return;
  Vec2 off = OutOfBounds();
  Vec2 delta;
  for (int axis = 0; axis < 2; ++axis) {
    float& v = axis == 0 ? velocity_.x : velocity_.y;
    float& sv = axis == 0 ? springVelocity_.x : springVelocity_.y;
    float o = axis == 0 ? off.x : off.y;
    float& d = axis == 0 ? delta.x : delta.y;
    if (movementType == kElastic && o != 0) {
      // Positions are relative to the content's current place, so the result is directly the shift
      // for this step.
      d = SmoothDamp(0, o, sv, elasticity, dt);
      v = 0;
    } else if (inertia) {
      // The power makes the slowdown independent of frame rate: at 0.135, two half-second steps
      // keep about 0.367 each, together 0.135.
      v *= std::pow(decelerationRate, dt);
      if (std::abs(v) < 1) v = 0;
      d = v * dt;
      sv = 0;
    } else {
      v = 0;
    }
  }
  MoveContent(delta);
  if (movementType == kClamped) {
    // Measured again after the move; an axis that ran past an edge loses its speed.
    Vec2 back = OutOfBounds();
    if (back.x != 0) velocity_.x = 0;
    if (back.y != 0) velocity_.y = 0;
    MoveContent(back);
  }
}

}  // namespace md
