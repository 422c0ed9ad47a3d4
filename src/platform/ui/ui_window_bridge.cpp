/*
 * Translates window events into UiSystem calls and passes the UI's text input requests back to
 * SDL. The constructor hooks the bridge into both objects and the destructor unhooks it, so the UI
 * and the window must outlive it. Pointers share one numbering: the mouse is 0 and fingers are
 * shifted up by one.
 */
#include "platform/ui/ui_window_bridge.h"

#include <SDL.h>

#include "platform/ui/ui_system.h"

namespace md {

UiWindowBridge::UiWindowBridge(UiSystem& ui, Window& window) : ui_(ui), window_(window) {
  window_.AddListener(this);
  ui_.SetTextInputHost(this);
  // Pushed once by hand, since later updates come only with a size change event.
  ui_.SetScreenSize(window_.Width(), window_.Height());
  // SDL starts with text input on; it should only run while a field wants it.
  SDL_StopTextInput();
}

UiWindowBridge::~UiWindowBridge() {
  window_.RemoveListener(this);
  ui_.SetTextInputHost(nullptr);
}

void UiWindowBridge::StartTextInput() {
  SDL_StartTextInput();
}
void UiWindowBridge::StopTextInput() {
  SDL_StopTextInput();
}

void UiWindowBridge::OnWindowEvent(const SDL_Event& e) {
  auto height = static_cast<float>(window_.Height());
  auto send = [this](int id, float x, float y, PointerPhase phase) {
    ui_.HandlePointer({id, {x, y}, phase});
  };
  switch (e.type) {
    case SDL_WINDOWEVENT:
      // SIZE_CHANGED also covers sizes set by the program, which SDL's RESIZED event leaves out.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        ui_.SetScreenSize(window_.Width(), window_.Height());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can repeat a touch as a mouse event marked SDL_TOUCH_MOUSEID; the finger cases already
      // send it, so taking both would press twice.
      if (!forwardPointers || e.button.which == SDL_TOUCH_MOUSEID ||
          e.button.button != SDL_BUTTON_LEFT)
        break;
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      send(0, static_cast<float>(e.button.x), height - static_cast<float>(e.button.y),
           mouseDown_ ? PointerPhase::kBegan : PointerPhase::kEnded);
      break;
    case SDL_MOUSEMOTION:
      // Motion with no forwarded left press behind it is hovering, and is dropped.
      if (forwardPointers && mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        send(0, static_cast<float>(e.motion.x), height - static_cast<float>(e.motion.y),
             PointerPhase::kMoved);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!forwardPointers) break;
      PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::kBegan
                           : e.type == SDL_FINGERUP ? PointerPhase::kEnded
                                                    : PointerPhase::kMoved;
      // The remainder fits SDL's 64-bit finger id into an int, and the added 1 keeps finger 0
      // apart from the mouse: id 2000005 becomes 6. Finger coordinates are fractions of the
      // window, so y 0.25 at height 960 becomes 720.
      send(static_cast<int>(e.tfinger.fingerId % 1000000) + 1,
           e.tfinger.x * static_cast<float>(window_.Width()), height * (1 - e.tfinger.y), phase);
      break;
    }
    case SDL_TEXTINPUT:
      ui_.TextInput(e.text.text);
      break;
    case SDL_TEXTEDITING:
      ui_.TextEditing(e.edit.text);
      break;
    case SDL_KEYDOWN:
      // SDL repeats key-down events while a key is held, so holding Backspace keeps deleting.
      if (!ui_.Focused()) break;
      if (e.key.keysym.sym == SDLK_BACKSPACE) ui_.KeyBackspace();
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) ui_.KeyReturn();
      break;
    default:
      break;
  }
}

}  // namespace md
