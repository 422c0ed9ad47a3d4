#include "app/game_app.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "app/page_scenario.h"
#include "app/record_scenario.h"
#include "collection/economy_codes.h"
#include "state/economy.h"
#include "state/pending_box.h"
#include "localisation/all_languages.h"
#include "online/get_country_player.h"
#include "online/online_counters.h"
#include "online/network_magnager.h"
#include "online/race_result.h"
#include "platform/net/enet_rooms_client.h"
#include "platform/net/null_rooms_client.h"
#include "platform/social/local_social.h"
#include "online/score_client.h"
#include "localisation/language_choice.h"
#include "localisation/language_fonts.h"
#include "platform/animation/animation_library.h"
#include "platform/audio/clip_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_body.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/prefs/preferences.h"
#include "platform/recording/desktop_recorder.h"
#include "platform/render/render_system.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"
#include "runner/gallery_clip.h"
#include "runner/hero_controller.h"
#include "runner/hero_model.h"
#include "state/load_data_game.h"
#include "state/mission_counters.h"
#include "collection/mystery_box_prizes.h"
#include "state/chaser_control.h"
#include "state/main_page_control.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"
#include "world/terrain_controller.h"
#include "world/world_counters.h"
#include "world/enemy_controller.h"
#include "flow/page_main_game.h"

#ifndef MD_ASSET_DIR
#define MD_ASSET_DIR "assets"
#endif

namespace md {

namespace fs = std::filesystem;

namespace {

// The scene a normal start opens, and the game scene its loading screen opens:
// without either the game cannot be played, whatever scene --scene asks for.
constexpr const char* kStartScene = "Loading";
constexpr const char* kGameScene = "MainGame";
// The frame-rate overlay that --fps adds over every scene.
constexpr const char* kFpsOverlay = "ui/loading/fps_overlay";

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "metro-dash").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "metro-dash").string();
  // A deleted working folder leaves a relative path, which the data folder
  // check then reports instead of an exception escaping.
  std::error_code ec;
  return (fs::current_path(ec) / "metro-dash-data").string();
}

std::string AssetDir() {
  if (const char* env = std::getenv("METRO_DASH_ASSETS"); env && *env) return env;
  return MD_ASSET_DIR;
}

// A full clip name ("hero/runNormal") or a short one some set has ("runNormal"),
// as the gallery resolves them.
bool HasClip(const AnimationLibrary& library, const std::string& name) {
  if (library.FindClip(name)) return true;
  const std::string tail = "/" + name;
  for (const std::string& clip : library.ClipNames())
    if (clip.size() > tail.size() &&
        clip.compare(clip.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  return false;
}

ReportTrackPoint CurrentTrackPoint() {
  return {Modules::indexTypeTerrain, Modules::indexRunTerrain, Modules::pointRunTerrain, Modules::pointHeroTerrain};
}

ReportTotals ToReport(const SavedTotals& t) {
  return {t.totalCoin, t.totalKey, t.totalSkis, t.totalHeadStart, t.totalScoreBooster, t.totalScore};
}

}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  // Scene references in the shared record must not outlive the engine.
  engine_.reset();
  Modules::engine = nullptr;
}

std::string GameApp::StartScene() const {
  if (!options_.scene.empty()) return options_.scene;
  // A page is shown over the game scene at once, without the loading screen.
  return IsPageScenario(options_.scenario) ? kGameScene : kStartScene;
}

bool GameApp::SetUp(std::string* error) {
  seed_ = options_.seed ? *options_.seed : (static_cast<uint64_t>(std::random_device{}()) << 1 | 1);
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  assetDir_ = AssetDir();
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
  if (!CreatePlatformServices(*engine_, options_, dataDir_, assetDir_, services_, error)) return false;
  online_.Start(options_, dataDir_, assetDir_);
  // The maker's link server is the score server here: it serves the rating
  // redirect and the share icon too.
  Modules::SetServerAddresses(online_.Endpoints().scoreAddress, online_.Endpoints().scoreAddress);
  if (services_.localSocial)
    services_.localSocial->SetServerAddress(online_.Endpoints().scoreAddress);
  scoreClient_ = std::make_unique<ScoreClient>(services_.device.get());
  engine_->AddSystem(scoreClient_.get());
  engine_->SetService<ScoreClient>(scoreClient_.get());
  if (const OnlineEndpoints& ends = online_.Endpoints(); ends.raceMode != "off")
    roomsClient_ = std::make_unique<EnetRoomsClient>(
        EnetRoomsOptions{ends.raceHost, static_cast<uint16_t>(ends.racePort), 5000});
  else
    roomsClient_ = std::make_unique<NullRoomsClient>();
  engine_->SetService<RoomsClient>(roomsClient_.get());

  if (!options_.dumpSoundsDir.empty()) {
    int written = DumpSounds(*services_.clips, options_.dumpSoundsDir, error);
    if (written < 0) return false;
    std::cout << "metro-dash: wrote " << written << " sound clips to " << options_.dumpSoundsDir << "\n";
    finished_ = true;
    return true;
  }
  social_ = std::make_unique<SocialScenario>(*engine_, dataDir_, options_.scenario);
  if (options_.autoplay) autopilot_ = std::make_unique<Autopilot>(options_.autoplaySkill);
  if (autopilot_) autopilot_->SetInvite(social_->Invite());
  if (!options_.race.empty()) raceBot_ = std::make_unique<RaceBot>(options_.race);
  return LoadAssets(error) && StartUp(error);
}

bool GameApp::LoadAssets(std::string* error) {
  std::string assetError;
  auto broken = [&](const std::string& why) {
    *error = "the game's assets are broken: " + why;
    return false;
  };
  if (!engine_->Assets().LoadDirectory(assetDir_, &assetError) ||
      !CheckCharacterTemplates(engine_->Assets(), &assetError))
    return broken(assetError);
  // The scenes first: the track's check reads what they hold.
  for (const char* scene : {kStartScene, kGameScene})
    if (!engine_->Assets().FindScene(scene))
      return broken(std::string("no scene called \"") + scene + "\"");
  if (!CheckTrackContent(engine_->Assets(), &trackContent_, &assetError)) return broken(assetError);
  const std::string economy = assetDir_ + "/economy.json";
  if (!LoadEconomyFile(economy, &assetError) ||
      !CheckEconomyCodes(Economy::Get(), engine_->Assets(), economy, &assetError))
    return broken(assetError);
  return true;
}

bool GameApp::StartUp(std::string* error) {
  // The start-up component loads the saved state once, before any scene
  // component can read it; it stays for the whole run.
  GameObject* startUp = engine_->CreateObject("StartUp");
  engine_->KeepOnLoad(startUp);
  startUp->AddComponent<LoadDataGame>();
  // A chest box paid for and never opened (the game quit in between) is
  // refunded before anything reads the coins.
  PendingBox::RefundOnLoad();
  // The country for the boards, once the saved state is in.
  if (const char* geocoder = std::getenv("METRO_DASH_GEOCODER")) Modules::geocodingServiceAddress = geocoder;
  startUp->AddComponent<GetCountryPlayer>();
  totalsLoaded_ = ToReport(SaveFormat::CaptureTotals());
  trackLoaded_ = CurrentTrackPoint();
  InstallLanguageFonts();
  if (!ApplyTrackScenario(error)) return false;
  ApplySequenceScenario();
  // --scenario chaser:near: the chaser never drops back, so it stays on the
  // runner's heels for as long as the run lasts (for this run only).
  if (options_.scenario == "chaser:near") Modules::timeFarEnemy = 1 << 20;
  pageScenario_ = IsPageScenario(options_.scenario);
  if (RecordScenario::Handles(options_.scenario))
    recordScenario_ = std::make_unique<RecordScenario>(options_.scenario);
  if (options_.scenario.rfind("powerup:", 0) == 0) {
    powerUpScenario_ = options_.scenario.substr(8);
    // The tutorial hides the road's pick-ups and holds the hoverboard back;
    // the situation is a run's, so the main page goes straight into it.
    Modules::gameGuide = "NO";
    Modules::autoTapPlay = true;
  }
  if (social_) social_->AfterLoad();
  trackStart_ = CurrentTrackPoint();
  trackCodesStart_ = Modules::listCodeTerrain;

  if (!options_.lang.empty() && !OverrideLanguage(options_.lang)) {
    *error = "--lang: no language with the code " + options_.lang;
    badValue_ = true;
    return false;
  }
  if (services_.window) services_.window->SetTitle(AllLanguages::gameName);
  if (services_.render) services_.render->SetCurvedWorldEnabled(Modules::curvedWorld == 1);
  if (!options_.clip.empty() && !HasClip(*services_.animations, options_.clip)) {
    *error = "--clip: no animation clip called \"" + options_.clip + "\"";
    badValue_ = true;
    return false;
  }
  GalleryClip::requestedClip = options_.clip;

  std::string scene = StartScene();
  if (!engine_->Assets().FindScene(scene)) {
    *error = "--scene: no scene called \"" + scene + "\"";
    badValue_ = true;
    return false;
  }
  engine_->LoadScene(scene);
  if (options_.showFps) {
    GameObject* overlay = engine_->Assets().FindTemplate(kFpsOverlay);
    if (!overlay) {
      *error = std::string("the frame-rate overlay \"") + kFpsOverlay + "\" is missing";
      return false;
    }
    engine_->KeepOnLoad(engine_->Instantiate(*overlay));
  }
  return true;
}

int64_t GameApp::NextFrameTicks() {
  using namespace std::chrono;
  if (options_.FixedFrameTime()) {
    // A race is against another program on the clock: its headless frames
    // keep to wall time, so both devices' seconds are the same length.
    if (raceBot_) {
      auto deadline = lastFrame_ + duration_cast<steady_clock::duration>(duration<double>(1.0 / 60));
      if (steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
      lastFrame_ = std::max(deadline, steady_clock::now() - milliseconds(100));
    }
    return Clock::kTicksPerSecond / 60;
  }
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
  Window* window = services_.window.get();
  int64_t frame = 0;
  while (!options_.frames || frame < *options_.frames) {
    if (window && services_.ui) services_.ui->SetScreenSize(window->Width(), window->Height());
    if (window && services_.desktopRecorder)
      services_.desktopRecorder->SetScreenSize(window->Width(), window->Height());
    if (window) services_.input->SetScreenSize(window->Width(), window->Height());
    if (autopilot_ && !(recordScenario_ && recordScenario_->HoldsBot()))
      autopilot_->BeforeFrame(*engine_);
    if (raceBot_) raceBot_->BeforeFrame(*engine_);
    if (recordScenario_ && recordScenario_->BeforeFrame(*engine_)) recordScenario_.reset();
    auto frameStart = std::chrono::steady_clock::now();
    engine_->RunFrame(NextFrameTicks());
    ++frame;
    WatchMainPage();
    if (social_) social_->AfterFrame();
    // Without drawing the UI is still laid out, so presses find their
    // buttons as they would on screen.
    if (!window && services_.ui) services_.ui->BuildFrame(*engine_);
    if (bonusScenario_ && StartBonusScenario()) bonusScenario_ = false;
    if (pageScenario_ && OpenPageScenario(*engine_, options_.scenario)) pageScenario_ = false;
    if (!powerUpScenario_.empty() && ApplyPowerUpScenario()) powerUpScenario_.clear();
    if (window) engine_->Render();
    // Logic and drawing, as maxFrameMs counts them (not the screenshot or the swap).
    double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
    if (engine_->SceneName() == kGameScene && gameSceneFrames_++ > 0)
      maxRunFrameMs_ = std::max(maxRunFrameMs_, frameMs);
    if (window) {
      ++renderedFrames_;
      if (services_.ui) uiDrawCallsTotal_ += services_.ui->LastDrawCalls();
      // A race bot that is done ends the run on this frame, so it is the last drawn.
      bool last = (options_.frames && frame == *options_.frames) || (raceBot_ && raceBot_->Finished());
      if (last && !options_.screenshotPath.empty()) {
        std::string shotError = "no renderer to read the frame from";
        if (!services_.render || !services_.render->SaveScreenshotPng(options_.screenshotPath, &shotError)) {
          std::cerr << "metro-dash: --screenshot: " << shotError << "\n";
          screenshotFailed_ = true;
        }
      }
      window->SwapBuffers();
    }
    if (services_.WindowClosed()) break;
    if (raceBot_ && raceBot_->Finished()) break;
  }
}

// --scenario track:N: the run starts on normal scene N from its first code,
// out of the tutorial, for this run only (nothing is saved); on a bonus scene
// N the run starts and drops straight into the bonus road.
bool GameApp::ApplyTrackScenario(std::string* error) {
  constexpr std::string_view kPrefix = "track:";
  const std::string& name = options_.scenario;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return true;
  std::string number = name.substr(kPrefix.size());
  const std::vector<int>& normal = trackContent_.normalScenes;
  const std::vector<int>& bonus = trackContent_.bonusScenes;
  int scene = -1;
  if (!number.empty() && number.size() <= 3 && number.find_first_not_of("0123456789") == std::string::npos)
    scene = std::stoi(number);
  bonusScenario_ = std::find(bonus.begin(), bonus.end(), scene) != bonus.end();
  if (bonusScenario_) scene = normal.empty() ? 0 : normal.front();
  if (std::find(normal.begin(), normal.end(), scene) == normal.end()) {
    std::string list;
    for (int s : normal) list += (list.empty() ? "" : ", ") + std::to_string(s);
    *error = "--scenario " + name + ": no normal track scene " + number + " (the normal scenes are " + list + ")";
    badValue_ = true;
    return false;
  }
  Modules::indexTypeTerrain = scene;
  Modules::indexRunTerrain = 0;
  Modules::pointRunTerrain = 0;
  Modules::listCodeTerrain.clear();
  Modules::gameGuide = "NO";
  // The situation is a run's: the main page goes straight into it.
  Modules::autoTapPlay = true;
  return true;
}

// --scenario balloon | bonusroad: the run starts on the city scene one
// segment before the one carrying the balloon (C16, the city list's 21st
// code) or the bonus-road entrance (C17, its 23rd), so the runner meets it
// within seconds, for this run only.
void GameApp::ApplySequenceScenario() {
  const std::string& name = options_.scenario;
  if (name != "balloon" && name != "bonusroad") return;
  Modules::indexTypeTerrain = 0;
  Modules::indexRunTerrain = name == "balloon" ? 19 : 21;
  Modules::pointRunTerrain = 0;
  Modules::listCodeTerrain.clear();
  Modules::gameGuide = "NO";
  Modules::autoTapPlay = true;
}

// Once the run the scenario started is in play on its first road.
bool GameApp::StartBonusScenario() {
  if (Modules::statusGame != StatusGame::play) return false;
  for (GameObject* root : engine_->Roots())
    if (auto* track = root->GetComponentInChildren<TerrainController>(false);
        track && !track->listShowTerrain.empty()) {
      Modules::useBonus = true;
      track->SetBonusScene();
      return true;
    }
  return false;
}

// The track point as loaded and, when the run saved a new one, as saved; the
// run the track has started, with the track's counters.
void GameApp::ReportTrack(RunReport& r) const {
  r.trackLoaded = trackLoaded_;
  ReportTrackPoint now = CurrentTrackPoint();
  bool saved = now.scene != trackStart_.scene || now.code != trackStart_.code || now.z != trackStart_.z ||
               now.ground != trackStart_.ground || Modules::listCodeTerrain != trackCodesStart_;
  if (saved) r.trackSaved = now;
  r.trackCodes = Modules::listCodeTerrain;
  r.runs = endedRuns_;
  // With the main page, a run is going from its play until the next reset;
  // a scene without the page runs the road it lays.
  const PageMainGame* page = mainPage_.Get();
  const bool going = page ? page->runOpen : true;
  if (!going) return;
  const TerrainController* track = nullptr;
  for (GameObject* root : engine_->Roots())
    if ((track = root->GetComponentInChildren<TerrainController>(false))) break;
  if (!track || track->listShowTerrain.empty()) return;
  r.runs.push_back(CurrentRun());
}

ReportRun GameApp::CurrentRun() const {
  const TerrainController* track = nullptr;
  for (GameObject* root : engine_->Roots())
    if ((track = root->GetComponentInChildren<TerrainController>(false))) break;
  ReportRun run;
  run.revives = Modules::timeSaveMe;
  run.score = Modules::scorePlayer;
  run.coins = Modules::coinPlayer;
  if (track) {
    run.distance = track->distanceRun;
    run.counters["segmentsLaid"] = track->segmentsLaid;
    run.counters["fellThroughRoad"] = track->fellThroughRoad;
    run.topSpeedGame = track->topSpeedGame;
  }
  run.counters["barriersArmed"] = WorldCounters::barriersArmed;
  run.counters["hornsSounded"] = WorldCounters::hornsSounded;
  run.counters["pickupKindsShown"] = WorldCounters::PickupKindsShown();
  if (GameObject* runner = Modules::mainCharacter.Get())
    if (const auto* hero = runner->GetComponent<HeroController>()) {
      const HeroCounters& c = hero->counters;
      run.counters["laneChanges"] = c.laneChanges;
      run.counters["jumps"] = c.jumps;
      run.counters["rolls"] = c.rolls;
      run.counters["stumbles"] = c.stumbles;
      run.counters["landings"] = c.landings;
      run.counters["balloonFlights"] = c.balloonFlights;
      run.counters["bonusRoads"] = c.bonusRoads;
      run.counters["bonusBoxes"] = c.bonusBoxes;
      run.crashes = c.crashes;
      run.crash = c.crash;
      run.endReason = c.endReason;
      run.powerUps = c.powerUps;
    }
  if (GameObject* chaser = Modules::createEnemyLeft.Get())
    if (const auto* enemy = chaser->GetComponent<EnemyController>()) {
      run.counters["chaserNear"] = enemy->counters.chaserNear;
      run.counters["chaserCaught"] = enemy->counters.chaserCaught;
    }
  return run;
}

void GameApp::WatchMainPage() {
  if (mainPage_.Get()) return;
  if (auto* page = dynamic_cast<PageMainGame*>(FindMainPage())) {
      mainPage_ = ComponentRef<PageMainGame>(page);
      page->beforeRunReset = [this] {
        ReportRun run = CurrentRun();
        // A run still under way when the page went back to the menu was left
        // for home (the pause dialog's home button).
        if (run.endReason == "running") run.endReason = "home";
        endedRuns_.push_back(std::move(run));
      };
  }
}

bool GameApp::ApplyPowerUpScenario() {
  if (Modules::statusGame != StatusGame::play) return false;
  GameObject* runner = Modules::mainCharacter.Get();
  auto* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
  if (!hero) return false;
  const std::string& name = powerUpScenario_;
  if (name == "Skis") {
    Modules::totalSkis = std::max(Modules::totalSkis, 1);
    hero->UseSkis();
    return true;
  }
  static const std::pair<const char*, TypeItems> kinds[] = {
      {"Power", TypeItems::sneaker},  {"Magnet", TypeItems::magnet},    {"Rocket", TypeItems::jetpack},
      {"Cable", TypeItems::hoverbike}, {"Jumper", TypeItems::trampoline}, {"XPoint", TypeItems::xpoint}};
  for (const auto& [code, kind] : kinds)
    if (name == code) hero->RunFunctionItem(kind, runner->GetTransform().Position().x, false);
  return true;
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
  if (gameSceneFrames_ > 1) r.maxRunFrameMs = maxRunFrameMs_;
  if (services_.render) r.drawCalls = services_.render->Stats().MeanDrawCalls();
  if (renderedFrames_) r.drawCalls += static_cast<double>(uiDrawCallsTotal_) / static_cast<double>(renderedFrames_);
  r.peakRssKb = PeakRssKb();
  r.seed = seed_;
  r.language = AllLanguages::listLangShort[Modules::indexLanguage];
  r.missingGlyphs = static_cast<int>(MissingGlyphCount());
  r.prefsRecovered = services_.prefs && services_.prefs->Recovered();
  r.prefsWritable = services_.prefs && services_.prefs->Writable();
  r.saveFailures = services_.prefs ? services_.prefs->SaveFailures() : 0;
  r.onlineMode = online_.Endpoints().scoreMode;
  if (scoreClient_) {
    const ScoreClient::Stats& st = scoreClient_->GetStats();
    r.onlinePosts = st.posts;
    r.onlinePostsDone = st.postsDone;
    r.onlineFailedRequests = st.failedRequests;
  }
  r.onlineRivals = OnlineCounters::rivals;
  r.onlineBoardRows = {{"country", OnlineCounters::BoardRows(BoardKind::kCountry)},
                       {"world", OnlineCounters::BoardRows(BoardKind::kWorld)},
                       {"race", OnlineCounters::BoardRows(BoardKind::kRace)}};
  r.onlineMissions = {{"accepted", MissionCounters::missionsAccepted},
                      {"completed", MissionCounters::missionsCompleted}};
  r.onlineChallenges = {{"accepted", MissionCounters::challengesAccepted},
                        {"completed", MissionCounters::challengesCompleted}};
  if (online_.Endpoints().scoreMode != "off") {
    const std::string country = SaveLoadData::LoadData("CodeCountry", true);
    r.onlineCountry = country.empty() ? "Null" : country;
  }
  r.raceMode = online_.Endpoints().raceMode;
  if (raceBot_ || FindNetworkManager()) {
    const RaceBotReport race = raceBot_ ? raceBot_->Report(*engine_) : RaceBot("quick").Report(*engine_);
    r.race = ReportRace{race.rooms, race.won, race.lost, race.failed, race.refused, race.framesSent,
                        race.framesReceived, race.rttMs};
    // Win bonuses are credited outside the runs' own pick-ups.
    if (RunEffectViewEnemy::bonusCoinsPaid > 0)
      r.bonusCoins = r.bonusCoins.value_or(0) + RunEffectViewEnemy::bonusCoinsPaid;
  }
  if (services_.input) {
    const Input::Totals& seen = services_.input->Seen();
    r.input = {{"keyPresses", seen.keyPresses},
               {"touchesBegan", seen.touchesBegan},
               {"focusLosses", seen.focusLosses},
               {"controllers", seen.mostControllers}};
  }
  r.launchCount = Modules::totalUseGame;
  r.totalsLoaded = totalsLoaded_;
  r.totalsFinal = ToReport(SaveFormat::CaptureTotals());
  r.spentCoins = Modules::spentCoins;
  r.spentPurchases = Modules::purchasesMade;
  r.bonusKeys = Modules::rewardKeysPaid;
  r.bonusSkis = Modules::rewardSkisPaid;
  // Coins credited outside the runs' own pick-ups: the first-run bonus and
  // rewards (the run rules), and mystery-box prizes.
  if (services_.desktopRecorder) {
    r.recordingFrames = services_.desktopRecorder->FramesRecorded();
    r.recordingBytes = static_cast<int64_t>(services_.desktopRecorder->BytesRecorded());
  } else {
    r.recordingFrames = 0;
    r.recordingBytes = 0;
  }
  r.opened = services_.openedUrls;
  if (services_.notifications && services_.notifications->LastDelaySeconds() >= 0)
    r.reminderDelaySeconds = services_.notifications->LastDelaySeconds();
  r.bonusCoins = Modules::reportBonusCoins + MysteryBoxPaid::coins;
  if (social_) social_->FillReport(r);
  ReportTrack(r);
  // A run the race decided ended with the race, whatever stopped the runner.
  if (const NetworkMagnager* race = FindNetworkManager(); race && race->RaceResult() != 0 && !r.runs.empty())
    r.runs.back().endReason = "raceEnd";
  return r;
}

int GameApp::Run() {
  start_ = std::chrono::steady_clock::now();
  std::string error;
  if (!SetUp(&error)) {
    std::cerr << "metro-dash: " << error << "\n";
    return badValue_ ? 2 : 1;
  }
  if (finished_) return 0;
  Loop();
  // A clip still being filmed is completed before the report counts it.
  if (services_.desktopRecorder) services_.desktopRecorder->StopRecord();
  // Every save is on disk (or known lost, and logged) before the report says
  // what happened to them; a lost save is a failed run.
  const bool saved = !services_.prefs || services_.prefs->FinishWrites();
  if (!options_.reportPath.empty()) {
    std::string reportError;
    if (!WriteRunReport(options_.reportPath, BuildReport(), &reportError)) {
      std::cerr << "metro-dash: " << reportError << "\n";
      return 1;
    }
  }
  // A screenshot asked for and not written is a failed run too.
  return saved && !screenshotFailed_ ? 0 : 1;
}

}  // namespace md
