// The window's SDL events as the game's input: arrows and WASD (by key
// position, so any keyboard layout steers the same), Space and Escape; the
// left mouse button as finger 0 and touch screens as fingers 1 and up; game
// controllers from SDL's controller database, plugged in and out while the
// game runs, their left stick and pad as the four directions, A as Space, B
// and Back as Escape; window focus.
//
//   SdlInput sdlInput(input, &window);  // listens to the window until destroyed
//
// Without a window (tests) events are handed to OnWindowEvent directly.
#pragma once

#include <cstdint>
#include <map>

#include "platform/input/input.h"
#include "platform/window/window.h"

struct _SDL_GameController;

namespace md {

class SdlInput : public WindowEventListener {
 public:
  // A stick pressed past this share of its travel is a press; back inside the
  // smaller one it is released, so a stick resting near the edge does not
  // flutter between the two.
  static constexpr float kStickPress = 0.6f;
  static constexpr float kStickRelease = 0.3f;

  explicit SdlInput(Input& input, Window* window = nullptr);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void OnWindowEvent(const SDL_Event& event) override;

 private:
  struct Stick {
    int x = 0, y = 0;  // -1, 0 or 1 per axis
  };
  void OnAxis(int32_t controller, int axis, int16_t value);

  Input& input_;
  Window* window_;
  bool subsystem_ = false;
  bool mouseDown_ = false;
  std::map<int32_t, _SDL_GameController*> controllers_;  // by joystick instance id
  std::map<int32_t, Stick> sticks_;
};

}  // namespace md
