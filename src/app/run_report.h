// The run report: one JSON object written at exit (--report), whose shape is a
// contract that checks and benchmarks rely on (ARCHITECTURE.md).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace md {

struct ReportTotals {
  int totalCoin = 0;
  int totalKey = 0;
  int totalSkis = 0;
  int totalHeadStart = 0;
  int totalScoreBooster = 0;
  float totalScore = 0;
};

// [scene, code, z, ground]
struct ReportTrackPoint {
  int scene = 0;
  int code = 0;
  float z = 0;
  float ground = 0;
};

struct ReportRun {
  float score = 0;
  int coins = 0;
  float distance = 0;
  std::string endReason = "running";
  std::string crash = "none";
  int revives = 0;
  std::map<std::string, int> counters;  // laneChanges, jumps, ...
  float topSpeedGame = 0;
  std::map<std::string, int> crashes;   // by falling kind
  std::map<std::string, int> powerUps;  // by power-up code name
};

// What the races did: the rooms raced in, their results, the server's
// refusals, the pictures streamed each way and the mean round trip.
struct ReportRace {
  int rooms = 0, won = 0, lost = 0, failed = 0;
  int64_t refused = 0, framesSent = 0, framesReceived = 0;
  double rttMs = 0;
};

struct RunReport {
  int64_t frames = 0;
  int64_t physicsSteps = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double meanFrameUpdateUs = 0;
  double meanPhysicsStepUs = 0;
  double meanRenderMs = 0;
  double maxFrameMs = 0;
  // The worst frame in the game scene after its first (which opens it): the
  // stalls a player would see during runs. Absent when the game scene never opened.
  std::optional<double> maxRunFrameMs;
  double drawCalls = 0;
  int64_t peakRssKb = 0;
  uint64_t seed = 0;
  // Filled by the layers that own them, once they exist.
  std::optional<std::string> language;
  std::optional<int> missingGlyphs;
  std::optional<bool> prefsRecovered;
  std::optional<bool> prefsWritable;  // false: the saved file could not be read, saving is off
  std::optional<int> saveFailures;    // writes that failed even after the retry at exit
  std::optional<int> launchCount;
  // What the input layer saw: {keyPresses, touchesBegan, focusLosses, controllers}.
  std::optional<std::map<std::string, int>> input;
  // Where the online features went: online.mode and race.mode.
  std::optional<std::string> onlineMode, raceMode;
  std::optional<ReportRace> race;
  std::optional<int> onlinePosts, onlinePostsDone, onlineFailedRequests;
  std::optional<std::string> onlineCountry;
  // online.rivals, online.boardRows {country, world, race}, online.missions
  // and online.challenges {accepted, completed}.
  std::optional<int> onlineRivals;
  std::optional<std::map<std::string, int>> onlineBoardRows, onlineMissions, onlineChallenges;
  std::optional<ReportTotals> totalsLoaded, totalsFinal;
  std::optional<int> bonusCoins;
  // What the free rewards' watched videos paid (bonuses.keys, .hoverboards).
  std::optional<int> bonusKeys, bonusSkis;
  // What purchases took (spent.coins) and how many went through (spent.purchases).
  std::optional<int> spentCoins, spentPurchases;
  // recording {frames, bytes}: what the screen recorder filmed in this
  // process; reminder.delaySeconds: the come-back reminder last scheduled.
  std::optional<int> recordingFrames;
  std::optional<int64_t> recordingBytes;
  std::optional<int64_t> reminderDelaySeconds;
  // social {loggedIn, friends, posts, invited}: the social network in this process.
  std::optional<bool> socialLoggedIn;
  std::optional<int> socialFriends, socialPosts, socialInvited;
  // opened: the addresses the game asked the browser to open, in order.
  std::vector<std::string> opened;
  std::optional<ReportTrackPoint> trackLoaded, trackSaved;
  std::optional<std::string> trackCodes;
  std::vector<ReportRun> runs;
};

// Writes the report as WriteOutputFile does (a device or pipe in place, a file
// atomically); false with `error` giving the system's reason on failure.
bool WriteRunReport(const std::string& path, const RunReport& report, std::string* error);

// Peak resident memory of this process, in KiB.
int64_t PeakRssKb();

}  // namespace md
