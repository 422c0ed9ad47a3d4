#include "app/game_app.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "app/type_registration.h"
#include "platform/audio/null_audio_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/window/window.h"
#include "state/modules.h"

#ifndef MD_ASSET_DIR
#define MD_ASSET_DIR "assets"
#endif

namespace md {

namespace fs = std::filesystem;

// Pumps the window's events at the start of every frame and remembers when
// the player closed it.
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

namespace {

// The scene a normal start opens.
constexpr const char* kStartScene = "empty";

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "metro-dash").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "metro-dash").string();
  return (fs::current_path() / "metro-dash-data").string();
}

std::string AssetDir() {
  if (const char* env = std::getenv("METRO_DASH_ASSETS"); env && *env) return env;
  return MD_ASSET_DIR;
}

}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  // Scene references in the shared record must not outlive the engine.
  Modules::engine = nullptr;
}

std::string GameApp::StartScene() const { return options_.scene.empty() ? kStartScene : options_.scene; }

bool GameApp::SetUp(std::string* error) {
  seed_ = options_.seed ? *options_.seed : (static_cast<uint64_t>(std::random_device{}()) << 1 | 1);
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  if (ec) {
    *error = "cannot use the data folder " + dataDir_ + ": " + ec.message();
    return false;
  }

  engine_ = std::make_unique<Engine>(seed_);
  Modules::engine = engine_.get();
  engine_->Settings().targetFrameRate = 60;
  engine_->Settings().vSyncCount = 0;

  if (!options_.noRender) {
    WindowConfig config;
    config.width = options_.width;
    config.height = options_.height;
    config.headless = options_.headless;
    config.fullscreen = options_.fullscreen;
    config.vSyncCount = engine_->Settings().vSyncCount;
    std::string windowError;
    window_ = Window::Create(config, &windowError);
    if (!window_) {
      *error = windowError + "; run with --headless to play without a display";
      return false;
    }
    pump_ = std::make_unique<WindowPump>(*window_);
    engine_->AddSystem(pump_.get());
  }

  // Sound: the null device until the sound backend arrives; it keeps time so
  // sound players report playing and finishing as real ones do.
  nullAudio_ = std::make_unique<NullAudioDevice>();
  engine_->SetService<AudioDevice>(nullAudio_.get());
  engine_->AddSystem(nullAudio_.get());

  RegisterGameTypes(engine_->Types());
  std::string assetError;
  if (!engine_->Assets().LoadDirectory(AssetDir(), &assetError)) {
    *error = "the game's assets are broken: " + assetError;
    return false;
  }
  std::string scene = StartScene();
  if (!engine_->Assets().FindScene(scene)) {
    *error = "--scene: no scene called \"" + scene + "\"";
    badValue_ = true;
    return false;
  }
  engine_->LoadScene(scene);
  return true;
}

int64_t GameApp::NextFrameTicks() {
  if (options_.FixedFrameTime()) return Clock::kTicksPerSecond / 60;
  using namespace std::chrono;
  // Windowed: hold the target frame rate unless the display's sync does.
  const EngineSettings& s = engine_->Settings();
  if (s.targetFrameRate > 0 && s.vSyncCount == 0) {
    auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / s.targetFrameRate));
    auto deadline = lastFrame_ + frame;
    if (steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
  }
  auto now = steady_clock::now();
  double ticks = duration<double>(now - lastFrame_).count() * Clock::kTicksPerSecond + tickCarry_;
  lastFrame_ = now;
  auto whole = static_cast<int64_t>(ticks);
  tickCarry_ = ticks - static_cast<double>(whole);
  return whole;
}

void GameApp::Loop() {
  lastFrame_ = std::chrono::steady_clock::now();
  int64_t frame = 0;
  while (!options_.frames || frame < *options_.frames) {
    engine_->RunFrame(NextFrameTicks());
    ++frame;
    if (window_) {
      engine_->Render();
      ++renderedFrames_;
      window_->SwapBuffers();
    }
    if (pump_ && pump_->closed) break;
  }
}

RunReport GameApp::BuildReport() const {
  RunReport r;
  const FrameStats& s = engine_->Stats();
  r.frames = s.frames;
  r.physicsSteps = s.physicsSteps;
  r.gameSeconds = engine_->GetClock().Time();
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  r.meanFrameUpdateUs = s.frames ? s.updateMicrosTotal / static_cast<double>(s.frames) : 0;
  r.meanPhysicsStepUs = s.physicsSteps ? s.physicsMicrosTotal / static_cast<double>(s.physicsSteps) : 0;
  r.meanRenderMs = renderedFrames_ ? s.renderMillisTotal / static_cast<double>(renderedFrames_) : 0;
  r.maxFrameMs = s.maxFrameMillis;
  r.peakRssKb = PeakRssKb();
  r.seed = seed_;
  return r;
}

int GameApp::Run() {
  start_ = std::chrono::steady_clock::now();
  std::string error;
  if (!SetUp(&error)) {
    std::cerr << "metro-dash: " << error << "\n";
    return badValue_ ? 2 : 1;
  }
  Loop();
  if (!options_.reportPath.empty()) {
    std::string reportError;
    if (!WriteRunReport(options_.reportPath, BuildReport(), &reportError)) {
      std::cerr << "metro-dash: " << reportError << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace md
