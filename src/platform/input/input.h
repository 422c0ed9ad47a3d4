// What the player does, as the game reads it once per frame: key presses,
// touches (the mouse is one), game controllers and window focus.
//
// Every source feeds the same queue: the window's SDL events (sdl_input.h),
// the tests and the autopilot (they call the Feed* functions directly, the
// headless twin of a player). FrameBegin, run once at the start of each frame
// after the window has pumped its events, turns the queue into this frame's
// state. A press that arrives while a frame runs is seen by the next one, so a
// reader never misses one and never sees one twice.
//
// One change per key or finger per frame: a second press of a key, or a touch
// that begins and ends before the frame is read, waits in the queue for the
// following frame (in order), so a quick double tap stays two taps and a
// press-and-release inside one frame is still a press.
//
// Positions are window pixels with y growing upward from the bottom-left
// corner, as the UI takes them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace md {

// The game's keys, whatever device gives them.
enum class InputKey : uint8_t {
  kLeft,
  kRight,
  kUp,
  kDown,
  kHoverboard,  // Space, a controller's A button
  kBack,        // Escape, a controller's Back or B button
  kCount
};

enum class TouchPhase : uint8_t { kBegan, kMoved, kStationary, kEnded, kCanceled };

struct Touch {
  int fingerId = 0;  // the mouse is finger 0
  Vec2 position;
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::kBegan;
  int tapCount = 1;  // 2 for the second click of a double click
};

class Input : public EngineSystem {
 public:
  static constexpr int kMaxTouches = 10;

  // ---- Reading (this frame) ------------------------------------------------
  // Pressed during this frame (key repeat does not count).
  bool GetKeyDown(InputKey key) const { return down_[Index(key)]; }
  // Held down now.
  bool GetKey(InputKey key) const { return held_[Index(key)]; }
  // Takes this frame's press of `key` for the caller alone: later readers in
  // the frame see no press (an overlay's back key must not also close the
  // page underneath it).
  void ConsumeKeyDown(InputKey key) { down_[Index(key)] = false; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  bool HasFocus() const { return focused_; }
  // True on the frame the window lost the focus.
  bool FocusLost() const { return focusLost_; }
  int ControllerCount() const { return controllers_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

  // ---- Feeding (any source; seen from the next FrameBegin) -----------------
  void FeedKey(InputKey key, bool pressed);
  void FeedTouch(int fingerId, Vec2 position, TouchPhase phase, int tapCount = 1);
  void FeedFocus(bool focused);
  void FeedControllerCount(int count);
  void SetScreenSize(int width, int height);

  // Commits the queue into this frame's state (an engine system hook).
  void FrameBegin(Engine&) override;

  // Events fed and not yet seen by a frame.
  size_t Pending() const { return queue_.size(); }

  // What frames have seen since the start, for the run report.
  struct Totals {
    int keyPresses = 0;
    int touchesBegan = 0;
    int focusLosses = 0;
    int mostControllers = 0;
  };
  const Totals& Seen() const { return seen_; }

 private:
  enum class Kind : uint8_t { kKey, kTouch, kFocus, kControllers };
  struct Event {
    Kind kind;
    InputKey key = InputKey::kCount;
    bool on = false;  // key pressed, focus gained
    int id = 0;       // finger, or the controller count
    Vec2 position;
    TouchPhase phase = TouchPhase::kBegan;
    int tapCount = 1;
  };
  static size_t Index(InputKey key) { return static_cast<size_t>(key); }
  Touch* FindTouch(int fingerId);
  // Applies `e` unless it would be a second change of its key or finger this
  // frame; false then (it waits for the next frame).
  bool Apply(const Event& e);

  static constexpr size_t kKeys = static_cast<size_t>(InputKey::kCount);
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> held_{};
  // What changed during the FrameBegin under way (scratch, kept so a frame
  // allocates nothing).
  std::array<bool, kKeys> keyChanged_{};
  std::vector<int> fingersChanged_;
  std::vector<Touch> touches_;
  std::deque<Event> queue_;
  bool focused_ = true;
  bool focusLost_ = false;
  int controllers_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  Totals seen_;
};

}  // namespace md
