// Every platform service of one run of the game, made for its run mode
// (windowed, headless, simulation only) and handed to the engine. Members are
// declared in the order they must be made; they go in reverse, so the window
// and its GL context outlive everything that draws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/audio/audio_backend.h"

namespace md {

class Engine;
class Window;
class WindowPump;
class Input;
class SdlInput;
class Device;
class LocationService;
class Preferences;
class ClipLibrary;
class HttpClient;
class SocialClient;
class LocalSocial;
class StandInAdverts;
class ScreenRecorder;
class DesktopRecorder;
class DesktopNotifications;
class Clipboard;
class PhysicsWorld;
class UiSystem;
class UiWindowBridge;
class UiInputFeed;
class RenderAssets;
class RenderSystem;
class AnimationLibrary;

struct PlatformServices {
  PlatformServices();
  ~PlatformServices();

  std::unique_ptr<Window> window;  // none with --no-render
  std::unique_ptr<WindowPump> pump;
  std::unique_ptr<Input> input;
  std::unique_ptr<SdlInput> sdlInput;  // none with --no-render
  std::unique_ptr<Device> device;
  std::unique_ptr<LocationService> location;
  std::unique_ptr<Preferences> prefs;
  AudioBackend audio;
  std::unique_ptr<ClipLibrary> clips;
  std::unique_ptr<HttpClient> http;
  // The social network: our stand-in on the score server, or none when the
  // score server is off. Its address is known once the servers have started.
  std::unique_ptr<SocialClient> social;
  LocalSocial* localSocial = nullptr;  // the client, when it is the stand-in
  std::unique_ptr<StandInAdverts> adverts;
  // Films what is drawn; never ready without a window.
  std::unique_ptr<ScreenRecorder> recorder;
  DesktopRecorder* desktopRecorder = nullptr;  // the recorder, when there is a window
  std::unique_ptr<DesktopNotifications> notifications;
  std::unique_ptr<Clipboard> clipboard;
  // Every address the game asked the browser to open, in order (headless,
  // only recorded: no browser starts).
  std::vector<std::string> openedUrls;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<RenderAssets> renderAssets;
  std::unique_ptr<AnimationLibrary> animations;
  std::unique_ptr<RenderSystem> render;  // none with --no-render
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<UiInputFeed> uiInput;
  std::unique_ptr<UiWindowBridge> uiBridge;

  bool WindowClosed() const;
};

// Makes the services and installs them in `engine`, whose types and asset
// kinds are registered too; the assets themselves are not loaded yet.
bool CreatePlatformServices(Engine& engine, const Options& options, const std::string& dataDir,
                            const std::string& assetDir, PlatformServices& services,
                            std::string* error);

}  // namespace md
