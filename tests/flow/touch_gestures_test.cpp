// The arithmetic of swipes and double taps, on screens of other sizes than
// the 480 x 800 the distances are authored for.
#include "flow/touch_gestures.h"

#include <gtest/gtest.h>

#include "localisation/message_setting.h"

namespace md::test {
namespace {

constexpr Vec2 kReference{480, 800};
constexpr Vec2 kPhone{1080, 1920};
// The authored 50 with the default sensitivity 60.
constexpr Vec2 kThreshold{48, 48};

TEST(TouchGestures, ASwipeIsRecognisedPastItsAxisThresholdOnTheRealScreen) {
  struct Case {
    const char* what;
    Vec2 move;
    Swipe expected;
  };
  // 48 x 1080 / 480 = 108 pixels across, 48 x 1920 / 800 = 115.2 up or down.
  const Case cases[] = {
      {"right, at the threshold", {108, 0}, Swipe::kNone},
      {"right, past it", {108.5f, 0}, Swipe::kRight},
      {"left, past it", {-109, 20}, Swipe::kLeft},
      {"up, at the threshold", {0, 115.2f}, Swipe::kNone},
      {"up, past it", {10, 115.5f}, Swipe::kUp},
      {"down, past it", {-30, -116}, Swipe::kDown},
      {"diagonal, equal moves count as vertical", {120, 120}, Swipe::kUp},
      {"diagonal down-left, equal moves", {-120, -120}, Swipe::kDown},
      {"horizontal move far enough but smaller than the vertical one", {110, 112}, Swipe::kNone},
      {"no move at all", {0, 0}, Swipe::kNone},
  };
  const Vec2 start{540, 960};
  for (const Case& c : cases)
    EXPECT_EQ(RecognizeSwipe(start, {start.x + c.move.x, start.y + c.move.y}, kThreshold, kPhone,
                             kReference),
              c.expected)
        << c.what;
}

TEST(TouchGestures, ASecondTapIsADoubleTapWithinTenReferencePixels) {
  // 10 x 1080 / 480 = 22.5 pixels on a 1080-wide screen.
  const Vec2 first{300, 300};
  EXPECT_TRUE(IsDoubleTap(first, {320, 300}, kPhone.x, kReference));
  EXPECT_TRUE(IsDoubleTap(first, {322.5f, 300}, kPhone.x, kReference));
  EXPECT_FALSE(IsDoubleTap(first, {316, 316}, kPhone.x, kReference)) << "22.6 pixels away";
  EXPECT_FALSE(IsDoubleTap(kNoTap, {0, 0}, kPhone.x, kReference)) << "no first tap";
}

TEST(TouchGestures, SensitivityShiftsBothThresholds) {
  struct Case {
    int sensitivity, offset;
  };
  for (const Case c :
       {Case{60, -2}, Case{50, 0}, Case{0, 10}, Case{100, -10}, Case{65, -3}, Case{75, -5}})
    EXPECT_EQ(SwipeOffsetForSensitivity(c.sensitivity), c.offset) << c.sensitivity;
}

}  // namespace
}  // namespace md::test
