// The arithmetic of the run's touch input: when a press is the second tap of
// a double tap, when a moving press has become a swipe, and how the
// sensitivity setting shifts the swipe thresholds. Distances are authored in
// pixels of the 480 x 800 reference screen and scaled to the real one, so a
// swipe is the same share of the screen on every display.
#pragma once

#include "platform/engine/math.h"

namespace md {

enum class Swipe { kNone, kLeft, kRight, kUp, kDown };

// "left", "right", "up", "down" or "" (the names the page keeps as oldSwipe).
const char* SwipeName(Swipe swipe);

// The position that means "no previous tap".
inline constexpr Vec2 kNoTap{-1000, -1000};

// Whether a press at `press` is the second tap of a pair whose first tap was
// at `oldTap`: within 10 reference pixels, scaled by the screen's width.
bool IsDoubleTap(Vec2 oldTap, Vec2 press, float screenWidth, Vec2 reference);

// The swipe a press from `start` now at `now` has become, or kNone while it
// is still below the threshold of its axis. The axis is the one that moved
// more; equal moves count as vertical. `minDist` is in reference pixels,
// scaled by the screen's width (x) and height (y). Positions have y upward.
Swipe RecognizeSwipe(Vec2 start, Vec2 now, Vec2 minDist, Vec2 screen, Vec2 reference);

// What the sensitivity setting adds to both authored thresholds is the
// settings' own rule, SwipeOffsetForSensitivity (localisation/message_setting.h).

}  // namespace md
