/*
 * Turns a filled RunReport into one indented JSON text and hands it to WriteOutputFile. The small
 * helpers each convert one struct, and WriteRunReport assembles their results in a fixed order,
 * which ordered_json keeps in the output. An empty optional leaves its key out, so a reader can
 * tell a feature that did not report from one that reported zero. Grouped sections such as online
 * or social come into being with their first present value.
 */
#include "app/run_report.h"

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "platform/engine/output_file.h"

namespace md {
namespace {

using Json = nlohmann::ordered_json;

// Used for both the loaded and the final totals, so the two objects share their keys and can be
// compared one by one.
Json TotalsJson(const ReportTotals& t) {
  return Json{{"totalCoin", t.totalCoin},
              {"totalKey", t.totalKey},
              {"totalSkis", t.totalSkis},
              {"totalHeadStart", t.totalHeadStart},
              {"totalScoreBooster", t.totalScoreBooster},
              {"totalScore", t.totalScore}};
}

// A missing point becomes JSON null, which keeps the key in place for the reader.
Json TrackPointJson(const std::optional<ReportTrackPoint>& p) {
  if (!p) return nullptr;
  // Positions carry the meaning here, so the order must not change. Floats widen to double: a z of
  // 0.1f is printed as 0.10000000149011612.
  return Json::array({p->scene, p->code, p->z, p->ground});
}

Json RunJson(const ReportRun& run) {
  // Starts as an explicit object, as do the two maps below, so that an empty one is written as {}
  // and not null.
  Json counters = Json::object();
  for (auto& [name, value] : run.counters) counters[name] = value;
  // Set after the loop, so this value wins over a counter of the same name; the same goes for
  // crashes and powerUps.
  counters["topSpeedGame"] = run.topSpeedGame;
  Json crashes = Json::object();
  for (auto& [name, value] : run.crashes) crashes[name] = value;
  counters["crashes"] = crashes;
  Json powerUps = Json::object();
  for (auto& [name, value] : run.powerUps) powerUps[name] = value;
  counters["powerUps"] = powerUps;
  return Json{{"score", run.score},         {"coins", run.coins},  {"distance", run.distance},
              {"endReason", run.endReason}, {"crash", run.crash},  {"revives", run.revives},
              {"counters", counters}};
}

}  // namespace

bool WriteRunReport(const std::string& path, const RunReport& r, std::string* error) {
  Json j;
  j["frames"] = r.frames;
  j["physicsSteps"] = r.physicsSteps;
  j["gameSeconds"] = r.gameSeconds;
  j["wallSeconds"] = r.wallSeconds;
  j["meanFrameUpdateUs"] = r.meanFrameUpdateUs;
  j["meanPhysicsStepUs"] = r.meanPhysicsStepUs;
  j["meanRenderMs"] = r.meanRenderMs;
  j["maxFrameMs"] = r.maxFrameMs;
  if (r.maxRunFrameMs) j["maxRunFrameMs"] = *r.maxRunFrameMs;
  j["drawCalls"] = r.drawCalls;
  j["peakRssKb"] = r.peakRssKb;
  j["seed"] = r.seed;
  if (r.language) j["language"] = *r.language;
  if (r.missingGlyphs) j["missingGlyphs"] = *r.missingGlyphs;
  if (r.prefsRecovered) j["prefsRecovered"] = *r.prefsRecovered;
  if (r.prefsWritable) j["prefsWritable"] = *r.prefsWritable;
  if (r.saveFailures) j["saveFailures"] = *r.saveFailures;
  if (r.input) j["input"] = *r.input;
  // Indexing a missing key creates the object, so whichever online value is present first opens
  // the section.
  if (r.onlineMode) j["online"]["mode"] = *r.onlineMode;
  if (r.onlinePosts) j["online"]["posts"] = *r.onlinePosts;
  if (r.onlinePostsDone) j["online"]["postsDone"] = *r.onlinePostsDone;
  if (r.onlineFailedRequests) j["online"]["failedRequests"] = *r.onlineFailedRequests;
  if (r.onlineCountry) j["online"]["country"] = *r.onlineCountry;
  if (r.onlineRivals) j["online"]["rivals"] = *r.onlineRivals;
  if (r.onlineBoardRows) j["online"]["boardRows"] = *r.onlineBoardRows;
  if (r.onlineMissions) j["online"]["missions"] = *r.onlineMissions;
  if (r.onlineChallenges) j["online"]["challenges"] = *r.onlineChallenges;
  if (r.raceMode) j["race"]["mode"] = *r.raceMode;
  if (r.race) {
    const ReportRace& race = *r.race;
    // Merges into the section, keeping a mode set just above; without a mode, update turns the new
    // null value into an object first.
    j["race"].update(Json{{"rooms", race.rooms},
                          {"won", race.won},
                          {"lost", race.lost},
                          {"failed", race.failed},
                          {"refused", race.refused},
                          {"framesSent", race.framesSent},
                          {"framesReceived", race.framesReceived},
                          {"rttMs", race.rttMs}});
  }
  if (r.launchCount) j["launchCount"] = *r.launchCount;
  // Written only as a pair, since one side alone gives no difference to check.
  if (r.totalsLoaded && r.totalsFinal)
    j["totals"] = Json{{"loaded", TotalsJson(*r.totalsLoaded)}, {"final", TotalsJson(*r.totalsFinal)}};
  // Assigns the whole section, so it has to run before keys and hoverboards are added. With only
  // bonusKeys = 2 the result is {"keys": 2, "coins": 0}.
  if (r.bonusCoins) j["bonuses"] = Json{{"coins", *r.bonusCoins}};
  if (r.bonusKeys) j["bonuses"]["keys"] = *r.bonusKeys;
  if (r.bonusSkis) j["bonuses"]["hoverboards"] = *r.bonusSkis;
  // The coin sum reads bonuses.coins: present whenever bonuses are.
  if (j.contains("bonuses") && !j["bonuses"].contains("coins")) j["bonuses"]["coins"] = 0;
  if (r.recordingFrames) j["recording"]["frames"] = *r.recordingFrames;
  if (r.recordingBytes) j["recording"]["bytes"] = *r.recordingBytes;
  if (r.socialLoggedIn) j["social"]["loggedIn"] = *r.socialLoggedIn;
  if (r.socialFriends) j["social"]["friends"] = *r.socialFriends;
  if (r.socialPosts) j["social"]["posts"] = *r.socialPosts;
  if (r.socialInvited) j["social"]["invited"] = *r.socialInvited;
  if (r.reminderDelaySeconds) j["reminder"]["delaySeconds"] = *r.reminderDelaySeconds;
  j["opened"] = r.opened;
  if (r.spentCoins) j["spent"]["coins"] = *r.spentCoins;
  if (r.spentPurchases) j["spent"]["purchases"] = *r.spentPurchases;
  // The loaded point decides whether the section exists; a missing saved point is then null and
  // missing codes are an empty string.
  if (r.trackLoaded)
    j["trackPoint"] = Json{{"loaded", TrackPointJson(r.trackLoaded)},
                           {"saved", TrackPointJson(r.trackSaved)},
                           {"codes", r.trackCodes.value_or("")}};
  // Made an array up front, so a report without runs holds [] for readers to loop over.
  Json runs = Json::array();
  for (const ReportRun& run : r.runs) runs.push_back(RunJson(run));
  j["runs"] = runs;

  // A device or pipe is written in place; a file is replaced whole, so a
  // reader never sees half a report.
  return WriteOutputFile(path, j.dump(2) + '\n', error);
}

// The value is a high-water mark that does not fall when memory is freed; the zeroed struct makes
// a failed call report 0.
int64_t PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace md
