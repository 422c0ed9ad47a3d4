// Feeds the window's SDL events to the UI: mouse and touch as pointers (y
// flipped to grow upward), committed and composing text, Backspace and Return
// for the focused field, and size changes. It is the UI's text input host, so
// the on-screen keyboard or input method opens only while a field is focused.
//
//   UiWindowBridge bridge(ui, window);   // window.AddListener(&bridge) inside
//
// Set `forwardPointers` to false once the input layer sends touches to
// UiSystem::HandlePointer itself.
#pragma once

#include "platform/ui/ui_input_field.h"
#include "platform/window/window.h"

namespace md {

class UiSystem;

class UiWindowBridge : public WindowEventListener, public UiTextInputHost {
 public:
  UiWindowBridge(UiSystem& ui, Window& window);
  ~UiWindowBridge() override;
  UiWindowBridge(const UiWindowBridge&) = delete;
  UiWindowBridge& operator=(const UiWindowBridge&) = delete;

  bool forwardPointers = true;

  void OnWindowEvent(const SDL_Event& event) override;
  void StartTextInput() override;
  void StopTextInput() override;

 private:
  UiSystem& ui_;
  Window& window_;
  bool mouseDown_ = false;
};

}  // namespace md
