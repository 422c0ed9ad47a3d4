// The game program: sets up the platform services for the run mode, loads the
// assets and the saved state, opens the first scene and runs the frame loop
// until it is told to stop; then writes the run report.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/online_servers.h"
#include "app/options.h"
#include "app/platform_services.h"
#include "app/race_bot.h"
#include "app/record_scenario.h"
#include "app/run_report.h"
#include "app/social_scenarios.h"
#include "flow/page_main_game.h"
#include "world/track_content.h"

namespace md {

class Engine;
class ScoreClient;
class RoomsClient;

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();
  // Runs the whole program; returns its exit code.
  int Run();

 private:
  bool SetUp(std::string* error);
  bool LoadAssets(std::string* error);
  bool StartUp(std::string* error);
  void Loop();
  int64_t NextFrameTicks();
  RunReport BuildReport() const;
  std::string StartScene() const;
  bool ApplyTrackScenario(std::string* error);
  void ApplySequenceScenario();
  bool StartBonusScenario();
  void ReportTrack(RunReport& r) const;
  // The run the runner and the track hold now, as the report gives it.
  ReportRun CurrentRun() const;
  // Finds the main page once it exists and has it tell each run's end.
  void WatchMainPage();
  // --scenario powerup:NAME: puts the power-up in force once the run plays.
  bool ApplyPowerUpScenario();

  Options options_;
  uint64_t seed_ = 1;
  std::string dataDir_;
  std::string assetDir_;
  // The servers outlive the services and the engine, whose requests and
  // races go to them until the end.
  OnlineServers online_;
  // The services outlive the engine: its components let go of them as they die.
  PlatformServices services_;
  std::unique_ptr<ScoreClient> scoreClient_;
  std::unique_ptr<RoomsClient> roomsClient_;  // the race manager's, found as a service
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Autopilot> autopilot_;  // --autoplay
  std::unique_ptr<RaceBot> raceBot_;      // --race
  std::unique_ptr<SocialScenario> social_;  // the social network's scenarios and report
  std::optional<ReportTotals> totalsLoaded_;
  TrackContent trackContent_;
  ReportTrackPoint trackLoaded_;  // as the save store held it
  ReportTrackPoint trackStart_;   // as the first run found it (a scenario may set it)
  std::string trackCodesStart_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastFrame_;
  double tickCarry_ = 0;
  int64_t renderedFrames_ = 0;
  int64_t uiDrawCallsTotal_ = 0;  // the world's draws are counted by the renderer
  int64_t gameSceneFrames_ = 0;   // frames since the game scene opened
  double maxRunFrameMs_ = 0;      // the worst of them but the first
  bool badValue_ = false;  // a command-line value turned out wrong (exit 2)
  bool finished_ = false;  // the run's work is done before the loop (--dump-sounds)
  bool screenshotFailed_ = false;
  bool bonusScenario_ = false;  // --scenario track:N named a bonus scene
  bool pageScenario_ = false;   // --scenario page:NAME waits for the game scene's pages
  std::unique_ptr<RecordScenario> recordScenario_;  // --scenario record|rate|page:clip
  std::string powerUpScenario_;  // --scenario powerup:NAME, until it is applied
  // Runs that the main page has reset away, in order; the one still going
  // at exit is added when the report is built.
  std::vector<ReportRun> endedRuns_;
  ComponentRef<PageMainGame> mainPage_;
};

}  // namespace md
