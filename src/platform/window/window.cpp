#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/engine/log.h"

namespace md {

namespace {

// Mesa's software renderer starts a rasterising thread for every processor
// the machine has, not for those this process may run on, and past about
// eight they crowd the main thread's vertex work (a run frame on fifteen
// processors: 6.4 ms with fifteen threads, 5.4 ms with eight; on two, 12 ms
// with fifteen). Below eight, one per usable processor: on two, eight pairs
// of timings in turn put a run frame with two threads at 0.93 of one with
// three. A count the player set stands.
void ChooseSoftwareRendererThreads() {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (sched_getaffinity(0, sizeof(usable), &usable) != 0) return;
  int threads = std::clamp(CPU_COUNT(&usable), 2, 8);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), /*overwrite=*/0);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
  if (config.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // A click that also gives the window its focus is still a tap: SDL would
  // drop it, and while a long frame (the first, which loads the assets) keeps
  // the focus event and the click in one pump, it drops clicks made well after.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drawing offscreen; a window the
  // player cannot see is a failure unless offscreen was asked for.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!config.headless && (driver == "offscreen" || driver == "dummy")) {
    *error = "cannot open a window: no display found";
    return nullptr;
  }
  // One reference to the GL library for the life of the process: SDL unloads
  // it with the last GL window otherwise, and a driver unloaded before exit
  // reads as leaked memory to the sanitizer.
  ChooseSoftwareRendererThreads();  // before the driver loads
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!glLoaded) {
    *error = std::string("cannot load OpenGL: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen && !config.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.headless) flags |= SDL_WINDOW_HIDDEN;

  std::unique_ptr<Window> w(new Window());
  w->config_ = config;
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!window) {
    *error = std::string("cannot create a window: ") + SDL_GetError();
    return nullptr;
  }
  w->window_ = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    *error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = context;
  SDL_GL_MakeCurrent(window, context);
  w->SetVSync(config.vSyncCount);
  LogInfo(std::string("video ") + SDL_GetCurrentVideoDriver() + ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

Window::~Window() {
  // The context and window go; SDL itself stays up (shutting it down unloads
  // the GL driver, which then reads as a leak).
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

int Window::Width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return w;
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return h;
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

void Window::SetVSync(int count) {
  config_.vSyncCount = count;
  if (config_.headless) return;  // headless runs never wait for a display
  SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
}

void Window::ClearFrame(Color c) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Width(), Height());
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

bool Window::PumpEvents() {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
    }
    for (WindowEventListener* l : listeners_) l->OnWindowEvent(event);
  }
  return open;
}

void Window::RemoveListener(WindowEventListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace md
