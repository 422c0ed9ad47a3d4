#include "app/platform_services.h"

#include <cstdlib>

#include "app/type_registration.h"
#include "localisation/language_fonts.h"
#include "platform/adverts/adverts.h"
#include "platform/animation/animation_library.h"
#include "platform/audio/clip_library.h"
#include "platform/device/clipboard.h"
#include "platform/device/device.h"
#include "platform/device/location.h"
#include "platform/engine/asset_files.h"
#include "platform/engine/engine.h"
#include "platform/http/http_client.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/social/local_social.h"
#include "platform/social/null_social_client.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/recording/desktop_recorder.h"
#include "platform/recording/screen_recorder.h"
#include "platform/render/model.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_assets.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input_feed.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_window_bridge.h"
#include "platform/window/window.h"
#include "runner/character_models.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "localisation/save_language.h"
#include "state/save_load_data.h"

namespace md {

// Pumps the window's events at the start of every frame and remembers when
// the player closed it; clears the frame before anything draws.
class WindowPump : public EngineSystem {
 public:
  explicit WindowPump(Window& window) : window_(window) {}
  void FrameBegin(Engine&) override {
    if (!window_.PumpEvents()) closed = true;
  }
  void Render(Engine&) override { window_.ClearFrame(Color::FromBytes(135, 200, 245)); }
  bool closed = false;

 private:
  Window& window_;
};

PlatformServices::PlatformServices() = default;

PlatformServices::~PlatformServices() {
  // The save store must not outlive its preferences, nor write after them.
  // The game's exit path has already finished the writes and reported them;
  // this covers the runs that end before it.
  if (prefs) prefs->WaitForWrites();
  SaveLoadData::SetStore(nullptr);
  SaveServices::Reset();
}

bool PlatformServices::WindowClosed() const { return pump && pump->closed; }

bool CreatePlatformServices(Engine& engine, const Options& options, const std::string& dataDir,
                            const std::string& assetDir, PlatformServices& s, std::string* error) {
  if (!options.noRender) {
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.headless = options.headless;
    config.fullscreen = options.fullscreen;
    config.vSyncCount = engine.Settings().vSyncCount;
    std::string windowError;
    s.window = Window::Create(config, &windowError);
    if (!s.window) {
      *error = windowError + "; run with --headless to play without a display";
      return false;
    }
    s.pump = std::make_unique<WindowPump>(*s.window);
    engine.AddSystem(s.pump.get());
  }
  // After the pump, so a frame sees the events pumped at its start; without a
  // window the tests and the autopilot feed it.
  s.input = std::make_unique<Input>();
  engine.AddSystem(s.input.get());
  engine.SetService<Input>(s.input.get());
  if (s.window) s.sdlInput = std::make_unique<SdlInput>(*s.input, s.window.get());

  // Saved state: the device's identity keys the cipher; saves are written
  // behind the game's back, in order, and finished before exit.
  s.device = std::make_unique<Device>(dataDir);
  engine.SetService<Device>(s.device.get());
  if (options.FixedFrameTime()) {
    // Headless, the device clock starts at the real time and then follows the
    // game's unscaled clock: a seeded run replays, and a cooldown of 15 s
    // comes due after 900 frames however fast the frames are.
    const int64_t start = SecondsSinceEpoch(Device::SystemNow());
    const Clock* clock = &engine.GetClock();
    s.device->SetClock([start, clock] {
      const int64_t ms = clock->UnscaledTicks() * 1000 / Clock::kTicksPerSecond;
      LocalDateTime now = FromSecondsSinceEpoch(start + ms / 1000);
      now.millisecond = static_cast<int>(ms % 1000);
      return now;
    });
  }
  // A desktop has no position the game may ask for: only a setting gives one.
  s.location = LocationFromSetting(std::getenv("METRO_DASH_LOCATION"));
  engine.SetService<LocationService>(s.location.get());
  s.prefs = std::make_unique<Preferences>(dataDir + "/" + Preferences::kFileName);
  s.prefs->Load();
  // Values saved under another identifier fail their cipher check and would
  // read as zero, so they are kept aside rather than silently lost; and with
  // an identifier that lasts one run, nothing saved now could be read back.
  switch (s.device->IdOrigin()) {
    case InstallIdOrigin::kStored:
      break;
    case InstallIdOrigin::kCreated:
      s.prefs->SetAside(
          "the install identifier the saved values are keyed to was missing or "
          "malformed, so a new one was made");
      break;
    case InstallIdOrigin::kTemporary:
      s.prefs->SetAside("the install identifier the saved values are keyed to cannot be read");
      s.prefs->StopSaving("the install identifier of this run is temporary");
      break;
  }
  s.prefs->SetWriteBehind(true);
  SaveLoadData::SetStore(s.prefs.get());
  SaveServices::device = s.device.get();
  // The browser: what is opened is kept for the run report; a headless run
  // opens nothing on the desktop, as it shows no window there.
  s.device->SetLauncher([&s, headless = options.headless || options.noRender](
                            const std::vector<std::string>& argv) {
    if (argv.size() >= 2) s.openedUrls.push_back(argv.back());
    return headless || LaunchDetached(argv);
  });
  s.clipboard = std::make_unique<Clipboard>(s.window && !options.headless);
  engine.SetService<Clipboard>(s.clipboard.get());
  InstallSaveLanguageRule(s.device.get());

  s.audio = OpenAudioBackend(options.FixedFrameTime());
  s.audio.Install(engine);
  // The folder itself first, so a wrong METRO_DASH_ASSETS reads as that and
  // not as the first of its subfolders.
  // Every asset error reads the same way, whichever loader found it.
  auto assetsBroken = [error] {
    *error = "the game's assets are broken: " + *error;
    return false;
  };
  if (!RequireAssetFolder(assetDir, "asset folder", error)) return assetsBroken();
  s.clips = std::make_unique<ClipLibrary>();
  if (!s.clips->LoadDirectory(assetDir + "/sounds", error)) return assetsBroken();
  s.clips->RegisterWith(engine.Assets());

  s.http = std::make_unique<HttpClient>();
  engine.AddSystem(s.http.get());
  engine.SetService<HttpClient>(s.http.get());
  // After the HTTP client, so its replies are handed on in the frame they
  // arrive; the account is read from the data folder now.
  if (options.scoreServer == "off") {
    s.social = std::make_unique<NullSocialClient>();
  } else {
    auto social =
        std::make_unique<LocalSocial>(engine, *s.http, dataDir + "/" + LocalSocial::kAccountFile);
    s.localSocial = social.get();
    engine.AddSystem(social.get());
    s.social = std::move(social);
  }
  engine.SetService<SocialClient>(s.social.get());
  s.adverts = std::make_unique<StandInAdverts>();
  s.adverts->SetInput(s.input.get());
  engine.AddSystem(s.adverts.get());
  engine.SetService<Adverts>(s.adverts.get());
  // Clips are filmed only from a drawn frame; without drawing the stand-in
  // says never ready, so nothing pretends to film.
  if (s.window) {
    auto desktop = std::make_unique<DesktopRecorder>(dataDir + "/recordings");
    s.desktopRecorder = desktop.get();
    s.recorder = std::move(desktop);
  } else {
    s.recorder = std::make_unique<StandInRecorder>();
  }
  engine.SetService<ScreenRecorder>(s.recorder.get());
  // Reminders outlive the game in the data folder; a headless run only
  // records the one that comes due.
  DesktopNotifications::Options reminders;
  reminders.file = dataDir + "/reminders.json";
  reminders.deliver = !options.headless && !options.noRender;
  s.notifications = std::make_unique<DesktopNotifications>(std::move(reminders));
  engine.AddSystem(s.notifications.get());
  engine.SetService<LocalNotifications>(s.notifications.get());

  s.physics = std::make_unique<PhysicsWorld>(engine);
  engine.SetService<PhysicsWorld>(s.physics.get());
  engine.AddSystem(s.physics.get());

  // Models, materials and clips are data; templates name them, so they load
  // before the templates do, drawing or not.
  s.renderAssets = std::make_unique<RenderAssets>();
  if (!s.renderAssets->LoadDirectory(assetDir, error)) return assetsBroken();
  if (!LoadCharacterModels(*s.renderAssets, assetDir, error)) return assetsBroken();
  s.renderAssets->RegisterAssetKinds(engine.Assets());
  SpriteAssets::ForDirectory(assetDir).RegisterAssetKind(engine.Assets());
  s.animations = std::make_unique<AnimationLibrary>();
  if (!s.animations->LoadDirectory(assetDir, error)) return assetsBroken();
  s.animations->RegisterAssetKinds(engine.Assets());
  engine.SetService<AnimationLibrary>(s.animations.get());
  if (s.window) {
    RenderOptions renderOptions;
    renderOptions.finishEachFrame = options.headless;  // render time then counts the drawing
    s.render = std::make_unique<RenderSystem>(s.window.get(), *s.renderAssets, renderOptions);
    if (!s.render->Ok()) {
      *error = "the renderer cannot start: " + s.render->Error();
      return false;
    }
    engine.AddSystem(s.render.get());
    engine.SetService<RenderSystem>(s.render.get());
    engine.SetService<ShaderWarmUp>(s.render.get());
  }

  // The UI draws over the 3D scene, so its system comes after the renderer's.
  RegisterLanguageFontAssets(engine.Assets());
  s.ui = std::make_unique<UiSystem>();
  engine.AddSystem(s.ui.get());
  engine.SetService<UiSystem>(s.ui.get());
  // After the UI, so a clip shows what the player sees.
  if (s.desktopRecorder) engine.AddSystem(s.desktopRecorder);
  // Pointers reach the UI through the input layer, so tests and the
  // autopilot press buttons the way the mouse does.
  s.uiInput = std::make_unique<UiInputFeed>(*s.ui, *s.input);
  engine.AddSystem(s.uiInput.get());
  engine.SetService<UiInputFeed>(s.uiInput.get());
  if (s.window) {
    s.uiBridge = std::make_unique<UiWindowBridge>(*s.ui, *s.window);
    s.uiBridge->forwardPointers = false;
  }
  UiButton::SetClickSound([] { Modules::PlayAudioClipFree(Modules::audioButton, false); });

  RegisterGameTypes(engine.Types());
  return true;
}

}  // namespace md
