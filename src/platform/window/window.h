// The game's window and its OpenGL 3.3 core context, through SDL2. Headless
// runs use SDL's offscreen video driver (Mesa's software renderer), so drawing
// and screenshots work on machines without a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

union SDL_Event;

namespace md {

struct WindowConfig {
  int width = 540;
  int height = 960;
  bool headless = false;
  bool fullscreen = false;
  bool resizable = true;
  int vSyncCount = 0;
  std::string title = "Metro Dash";
};

// Receives every SDL event the window pumps (input, text input, focus).
class WindowEventListener {
 public:
  virtual ~WindowEventListener() = default;
  virtual void OnWindowEvent(const SDL_Event& event) = 0;
};

class Window {
 public:
  // Creates the window and makes its context current; null with `error` set
  // when the video system, the window or the context cannot be made.
  static std::unique_ptr<Window> Create(const WindowConfig& config, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size of the drawable area in pixels.
  int Width() const;
  int Height() const;
  bool IsHeadless() const { return config_.headless; }
  void SetTitle(const std::string& title);
  void SetVSync(int count);
  void SwapBuffers();
  // Clears the default framebuffer (before anything else is drawn).
  void ClearFrame(Color color);

  // Pumps pending events to the listeners; returns false once the player has
  // asked to close the window.
  bool PumpEvents();
  void AddListener(WindowEventListener* listener) { listeners_.push_back(listener); }
  void RemoveListener(WindowEventListener* listener);
  bool HasFocus() const { return focused_; }

 private:
  Window() = default;
  WindowConfig config_;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  std::vector<WindowEventListener*> listeners_;
  bool focused_ = true;
};

}  // namespace md
