/*
 * Translates SDL events into calls on Input's Feed functions, so keyboard, mouse, fingers and
 * controllers end up in one queue of game keys and touches. OnWindowEvent handles one event at a
 * time; between events the object remembers the open controllers, the last direction of each left
 * stick and whether the mouse button is down. Positions are worked out from the screen size Input
 * holds at that moment, so that size must be set before touches come out right.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <cmath>

#include "platform/engine/log.h"

namespace md {
namespace {

// By position (scancode), not by the letter a layout prints on the key.
InputKey KeyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      return InputKey::kLeft;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      return InputKey::kRight;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      return InputKey::kUp;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      return InputKey::kDown;
    case SDL_SCANCODE_SPACE:
      return InputKey::kHoverboard;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return InputKey::kBack;
    default:
      // Input::FeedKey drops kCount, so keys without a meaning in the game need no check where
      // they are fed.
      return InputKey::kCount;
  }
}

InputKey ButtonOf(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return InputKey::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return InputKey::kRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return InputKey::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return InputKey::kDown;
    case SDL_CONTROLLER_BUTTON_A:
      return InputKey::kHoverboard;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return InputKey::kBack;
    default:
      return InputKey::kCount;
  }
}

// -1, 0 or 1 for an axis that was at `was`, with the press and release bands.
int AxisDirection(int was, float value) {
  // Between the two bands the former direction stands, so a stick trembling around the press
  // threshold does not send a string of presses and releases.
  const float magnitude = std::fabs(value);
  if (magnitude >= SdlInput::kStickPress) return value < 0 ? -1 : 1;
  if (magnitude <= SdlInput::kStickRelease) return 0;
  return was;
}

}  // namespace

// Without a window nothing is registered. If the controller subsystem fails to start, the object
// still works for keys, mouse and touch.
SdlInput::SdlInput(Input& input, Window* window) : input_(input), window_(window) {
  if (window_) window_->AddListener(this);
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystem_)
    LogOnce(LogLevel::kWarning, "input-controllers",
            std::string("input: game controllers are unavailable: ") + SDL_GetError());
}

SdlInput::~SdlInput() {
  if (window_) window_->RemoveListener(this);
  // Controllers are closed while their subsystem is still up. SDL counts subsystem starts, so the
  // quit is made only if the start in the constructor succeeded.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::OnAxis(int32_t controller, int axis, int16_t value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  Stick& stick = sticks_[controller];
  const float share = static_cast<float>(value) / 32767.0f;
  // A reference into sticks_, so the assignment at the end of the method stores the new direction
  // for the next event.
  int& was = axis == SDL_CONTROLLER_AXIS_LEFTX ? stick.x : stick.y;
  const int now = AxisDirection(was, share);
  if (now == was) return;
  // SDL's y axis grows downward: a stick pushed up is negative.
  const InputKey negative = axis == SDL_CONTROLLER_AXIS_LEFTX ? InputKey::kLeft : InputKey::kUp;
  const InputKey positive = axis == SDL_CONTROLLER_AXIS_LEFTX ? InputKey::kRight : InputKey::kDown;
  // The old direction is released before the new one is pressed. A stick that jumps from left to
  // right in one event goes from -1 to 1 and feeds a release of kLeft, then a press of kRight.
  if (was != 0) input_.FeedKey(was < 0 ? negative : positive, false);
  if (now != 0) input_.FeedKey(now < 0 ? negative : positive, true);
  was = now;
}

void SdlInput::OnWindowEvent(const SDL_Event& e) {
  // SDL counts y down from the top, Input up from the bottom: in a window 720 high, a mouse y of
  // 20 becomes 700.
  const auto height = static_cast<float>(input_.ScreenHeight());
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;  // a held key is one press
      input_.FeedKey(KeyOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send made-up mouse events; their fingers count instead.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // Remembered so that motion is fed only during a drag; a mouse moving with no button down is
      // not a touch.
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      input_.FeedTouch(0, {static_cast<float>(e.button.x), height - static_cast<float>(e.button.y)},
                       mouseDown_ ? TouchPhase::kBegan : TouchPhase::kEnded,
                       std::max<int>(1, e.button.clicks));
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        input_.FeedTouch(0,
                         {static_cast<float>(e.motion.x), height - static_cast<float>(e.motion.y)},
                         TouchPhase::kMoved);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::kBegan
                               : e.type == SDL_FINGERUP ? TouchPhase::kEnded
                                                        : TouchPhase::kMoved;
      // Finger ids are 64-bit in SDL; the remainder makes them fit an int, and adding 1 keeps id 0
      // off the mouse's finger 0. Finger positions are shares of the window, so they are scaled: y
      // 0.25 in a height of 800 gives 600.
      input_.FeedTouch(
          static_cast<int>(e.tfinger.fingerId % 1000000) + 1,
          {e.tfinger.x * static_cast<float>(input_.ScreenWidth()), height * (1 - e.tfinger.y)},
          phase);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        // In this event "which" is a device index, but the later events carry the instance id, so
        // the map is keyed by the latter.
        const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // If the controller is already in the map, this second open is given back at once, because
        // SDL counts opens and the destructor closes each entry once.
        if (!controllers_.emplace(id, c).second) SDL_GameControllerClose(c);
        input_.FeedControllerCount(static_cast<int>(controllers_.size()));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // Whatever the stick held is let go.
        OnAxis(e.cdevice.which, SDL_CONTROLLER_AXIS_LEFTX, 0);
        OnAxis(e.cdevice.which, SDL_CONTROLLER_AXIS_LEFTY, 0);
        // Must follow the two OnAxis calls: they look the stick up in sticks_ and would create the
        // entry again.
        sticks_.erase(e.cdevice.which);
        input_.FeedControllerCount(static_cast<int>(controllers_.size()));
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Buttons become the same InputKeys as the keyboard's, so readers of Input need not know the
      // device.
      input_.FeedKey(ButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      OnAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.FeedFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.FeedFocus(false);
      break;
    default:
      break;
  }
}

}  // namespace md
