#include "flow/touch_gestures.h"

#include <cmath>

namespace md {

const char* SwipeName(Swipe swipe) {
  switch (swipe) {
    case Swipe::kLeft:
      return "left";
    case Swipe::kRight:
      return "right";
    case Swipe::kUp:
      return "up";
    case Swipe::kDown:
      return "down";
    case Swipe::kNone:
      break;
  }
  return "";
}

bool IsDoubleTap(Vec2 oldTap, Vec2 press, float screenWidth, Vec2 reference) {
  const float dx = press.x - oldTap.x, dy = press.y - oldTap.y;
  const float limit = screenWidth / reference.x * 10;
  return std::sqrt(dx * dx + dy * dy) <= limit;
}

Swipe RecognizeSwipe(Vec2 start, Vec2 now, Vec2 minDist, Vec2 screen, Vec2 reference) {
  const float moveX = now.x - start.x, moveY = now.y - start.y;
  const float dx = std::abs(moveX), dy = std::abs(moveY);
  if (dx > dy) {
    if (dx <= minDist.x * screen.x / reference.x) return Swipe::kNone;
    return moveX > 0 ? Swipe::kRight : Swipe::kLeft;
  }
  // A press that has not moved at all passes the (non-negative) threshold
  // test only with a threshold below zero; it still names no direction.
  if (dy <= minDist.y * screen.y / reference.y || moveY == 0) return Swipe::kNone;
  return moveY > 0 ? Swipe::kUp : Swipe::kDown;
}

}  // namespace md
