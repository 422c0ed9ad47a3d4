/*
 * Checks how raw key, touch and focus input turns into the state a game reads once per frame. Feed
 * calls queue changes, FrameBegin makes some of them visible, and the getters then answer for that
 * frame until the next one begins. Changes to one key or finger that cannot share a frame wait for
 * a later one, so nothing short is lost. The later tests build SDL events and pass them through
 * SdlInput into the same queue, which adds key mapping, the flip of y and the stick's bands.
 */
#include "platform/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/sdl_input.h"

namespace md {
namespace {

struct InputTest : ::testing::Test {
  void Frame() { input.FrameBegin(engine); }
  Engine engine;
  Input input;
};

TEST_F(InputTest, APressIsSeenOnceEvenWhenReleasedInTheSameFrame) {
  input.FeedKey(InputKey::kLeft, true);
  input.FeedKey(InputKey::kLeft, false);
  EXPECT_FALSE(input.GetKeyDown(InputKey::kLeft)) << "nothing is seen before the frame begins";
  Frame();
  EXPECT_TRUE(input.GetKeyDown(InputKey::kLeft));
  EXPECT_TRUE(input.GetKey(InputKey::kLeft));
  Frame();
  EXPECT_FALSE(input.GetKeyDown(InputKey::kLeft));
  EXPECT_FALSE(input.GetKey(InputKey::kLeft)) << "the release came the frame after";
  // The press and the release took one frame each, so by this third frame the queue must be empty.
  Frame();
  EXPECT_EQ(input.Pending(), 0u);
}

TEST_F(InputTest, TwoQuickPressesAreTwoMovesOnTwoFramesAndOtherKeysAreNotHeldBack) {
  for (int i = 0; i < 2; ++i) {
    input.FeedKey(InputKey::kRight, true);
    input.FeedKey(InputKey::kRight, false);
  }
  input.FeedKey(InputKey::kUp, true);
  int rights = 0;
  Frame();
  EXPECT_TRUE(input.GetKeyDown(InputKey::kUp)) << "the second right press must not delay up";
  // Frame() runs in the loop's increment, after the body, so the frame begun above is read first.
  // Five reads leave room for press, release, press, release at one change per frame, and exactly
  // two of them may show a press.
  for (int frame = 0; frame < 5; ++frame, Frame()) rights += input.GetKeyDown(InputKey::kRight);
  EXPECT_EQ(rights, 2);
}

TEST_F(InputTest, AHeldKeyRepeatingIsOnePress) {
  input.FeedKey(InputKey::kDown, true);
  Frame();
  input.FeedKey(InputKey::kDown, true);  // a repeat reaching the layer anyway
  Frame();
  // A second down with no up between them is no new press, but it must not end the hold either.
  EXPECT_FALSE(input.GetKeyDown(InputKey::kDown));
  EXPECT_TRUE(input.GetKey(InputKey::kDown));
}

TEST_F(InputTest, ATapInsideOneFrameStillBeginsThenEndsAndFingersChangeOncePerFrame) {
  input.FeedTouch(3, {10, 20}, TouchPhase::kBegan);
  input.FeedTouch(3, {15, 20}, TouchPhase::kMoved);
  input.FeedTouch(3, {15, 20}, TouchPhase::kEnded);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{10, 20}));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded) << "the move waited with the end";
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{15, 20}));
  // The delta is measured from the position shown on the last frame, not from the last event: x 15
  // - 10 = 5. The move got no frame of its own; its distance is reported together with the end.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{5, 0}));
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);

  input.FeedTouch(4, {0, 0}, TouchPhase::kBegan);
  Frame();
  input.FeedTouch(4, {3, 0}, TouchPhase::kMoved);
  // Merging keeps the newest position and the whole distance: from (0, 0) by way of (3, 0) to (3,
  // 4) gives a delta of (3, 4), not the last step's (0, 4).
  input.FeedTouch(4, {3, 4}, TouchPhase::kMoved);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kMoved) << "moves within a frame merge";
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{3, 4}));
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, 0}));
  input.FeedTouch(4, {3, 4}, TouchPhase::kEnded);
  Frame();
  // The first frame shows the end and this second one drops the touch, so that the finger pressed
  // next is alone at index 0.
  Frame();

  input.FeedTouch(3, {1, 1}, TouchPhase::kBegan);
  Frame();
  // One frame shows the begin and the next turns it stationary, so the press that follows meets a
  // touch whose begin has already been seen.
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);
  // A press on a finger still down: the old touch is cancelled, the new one begins next.
  input.FeedTouch(3, {2, 2}, TouchPhase::kBegan);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kCanceled);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{2, 2}));
}

TEST_F(InputTest, TwoTapsInsideOneFrameAreTwoTouchesOnLaterFrames) {
  for (int i = 0; i < 2; ++i) {
    input.FeedTouch(0, {5, 5}, TouchPhase::kBegan, i + 1);
    input.FeedTouch(0, {5, 5}, TouchPhase::kEnded);
  }
  int began = 0;
  // Both taps use finger 0, so the second cannot begin until the first has ended. Six frames are
  // more than the begin and end of two taps need, and a begin shown twice would also be caught.
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    for (int t = 0; t < input.TouchCount(); ++t)
      began += input.GetTouch(t).phase == TouchPhase::kBegan;
  }
  EXPECT_EQ(began, 2);
  // The running total must agree with what was counted frame by frame.
  EXPECT_EQ(input.Seen().touchesBegan, 2);
}

TEST_F(InputTest, FocusLossIsSeenOnTheFrameItHappens) {
  input.FeedFocus(false);
  Frame();
  EXPECT_TRUE(input.FocusLost());
  EXPECT_FALSE(input.HasFocus());
  // FocusLost marks the change and lasts one frame, while HasFocus is a state that holds until
  // focus is fed again.
  Frame();
  EXPECT_FALSE(input.FocusLost());
  input.FeedFocus(true);
  Frame();
  EXPECT_TRUE(input.HasFocus());
}

// SDL's events as the window delivers them, through the real translation.
struct SdlInputTest : InputTest {
  // The height is needed to turn SDL's downward y into the upward y of touches.
  SdlInputTest() { input.SetScreenSize(540, 960); }
  // Only the scancode is filled in, not the key symbol, so the mapping has to work by position on
  // the keyboard.
  void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    sdl.OnWindowEvent(e);
  }
  // No controller is announced before the motion, so an axis event has to work by itself.
  void Axis(int axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = static_cast<uint8_t>(axis);
    e.caxis.value = value;
    sdl.OnWindowEvent(e);
  }
  // Holds on to the base fixture's input, which is built before this member and destroyed after
  // it.
  SdlInput sdl{input};
};

TEST_F(SdlInputTest, ArrowsWasdSpaceAndEscapeByKeyPosition) {
  const std::pair<SDL_Scancode, InputKey> keys[] = {
      {SDL_SCANCODE_LEFT, InputKey::kLeft},
      {SDL_SCANCODE_A, InputKey::kLeft},
      {SDL_SCANCODE_RIGHT, InputKey::kRight},
      {SDL_SCANCODE_D, InputKey::kRight},
      {SDL_SCANCODE_UP, InputKey::kUp},
      {SDL_SCANCODE_W, InputKey::kUp},
      {SDL_SCANCODE_DOWN, InputKey::kDown},
      {SDL_SCANCODE_S, InputKey::kDown},
      {SDL_SCANCODE_SPACE, InputKey::kHoverboard},
      {SDL_SCANCODE_ESCAPE, InputKey::kBack},
  };
  for (auto [code, key] : keys) {
    Key(code, true);
    Key(code, true, /*repeat=*/true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(key)) << SDL_GetScancodeName(code);
    // Two codes in the table can share one key, as Left and A do. Without this release the second
    // would look like a key still held and give no press.
    Key(code, false);
    Frame();
    EXPECT_FALSE(input.GetKey(key)) << SDL_GetScancodeName(code);
  }
  Key(SDL_SCANCODE_Q, true);
  Frame();
  for (int k = 0; k < static_cast<int>(InputKey::kCount); ++k)
    EXPECT_FALSE(input.GetKeyDown(static_cast<InputKey>(k)));
}

TEST_F(SdlInputTest, TheMouseIsFingerZeroWithYGrowingUpward) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 60;
  e.button.clicks = 2;
  sdl.OnWindowEvent(e);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  // 960 - 60 = 900.
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{100, 900}));
  EXPECT_EQ(input.GetTouch(0).tapCount, 2) << "a double click is a double tap";
  e.type = SDL_MOUSEMOTION;
  // SDL_Event is a union, so the motion's fields lie over those of the button event; the position
  // is written anew for the new type.
  e.motion.x = 140;
  e.motion.y = 60;
  sdl.OnWindowEvent(e);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{40, 0}));
  // Made-up mouse events of a touch screen and other buttons are not fingers.
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  sdl.OnWindowEvent(e);
  // Back to an ordinary mouse, so that the next event is turned away for its button alone.
  e.button.which = 0;
  e.button.button = SDL_BUTTON_RIGHT;
  sdl.OnWindowEvent(e);
  Frame();
  // The one touch left is the first press, whose button was never released.
  EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(SdlInputTest, AStickPressesOncePastItsBandAndReleasesInsideTheSmallerOne) {
  struct Step {
    int axis;
    int16_t value;
    InputKey pressed;  // kCount: no press this frame
  };
  // The steps build on each other, because the stick keeps its state from row to row. Left is
  // pressed at -25000, survives -15000 and is let go at -5000; a single limit near 20000 would
  // press again on the third row. The last two rows swing from up straight to down, so one event
  // must release the one and press the other.
  const Step steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -25000, InputKey::kLeft},
      {SDL_CONTROLLER_AXIS_LEFTX, -15000, InputKey::kCount},  // between the bands: still held
      {SDL_CONTROLLER_AXIS_LEFTX, -25000, InputKey::kCount},  // never released: no new press
      {SDL_CONTROLLER_AXIS_LEFTX, -5000, InputKey::kCount},   // released
      {SDL_CONTROLLER_AXIS_LEFTX, 30000, InputKey::kRight},
      {SDL_CONTROLLER_AXIS_LEFTY, -32000, InputKey::kUp},  // SDL's y grows downward
      {SDL_CONTROLLER_AXIS_LEFTY, 32000, InputKey::kDown},
  };
  for (const Step& s : steps) {
    Axis(s.axis, s.value);
    Frame();
    for (int k = 0; k < static_cast<int>(InputKey::kCount); ++k)
      EXPECT_EQ(input.GetKeyDown(static_cast<InputKey>(k)), static_cast<InputKey>(k) == s.pressed)
          << "axis " << s.axis << " at " << s.value << ", key " << k;
  }
  // The x axis was last at 30000 and the y events do not touch it, so right is still held.
  EXPECT_FALSE(input.GetKey(InputKey::kLeft));
  EXPECT_TRUE(input.GetKey(InputKey::kRight));
}

}  // namespace
}  // namespace md
