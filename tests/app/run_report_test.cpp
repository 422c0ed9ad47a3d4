/*
 * Fills a RunReport by hand, writes it with WriteRunReport and parses the file back, so the JSON
 * keys and nesting are checked without running the game. A second test takes the failure path,
 * where the reason lands in the caller's string.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/run_report.h"

namespace md::test {
namespace {

TEST(RunReport, WritesEveryFieldOfTheContract) {
  RunReport r;
  r.frames = 600;
  r.physicsSteps = 500;
  r.seed = 7;
  r.language = "EN";
  // 6.5 here and 12.5 in the race have exact binary forms, so comparing them with == after the
  // trip through text is sound.
  r.totalsLoaded = ReportTotals{1, 2, 3, 4, 5, 6.5f};
  r.totalsFinal = ReportTotals{};
  r.trackLoaded = ReportTrackPoint{1, 2, 3.5f, 4};
  r.bonusCoins = 5000;
  r.bonusKeys = 1;
  r.spentCoins = 2000;
  r.spentPurchases = 1;
  r.raceMode = "joined";
  // The values go in by position; 120 and 118 differ, so swapping those neighbours would show up
  // as a wrong framesReceived.
  r.race = ReportRace{1, 1, 0, 0, 0, 120, 118, 12.5};
  ReportRun run;
  // The crashes and powerUps maps sit beside counters in the struct, but the JSON nests both
  // inside counters.
  run.counters["jumps"] = 3;
  run.crashes["front"] = 1;
  run.powerUps["Magnet"] = 2;
  r.runs.push_back(run);
  std::string path = (std::filesystem::temp_directory_path() /
                      ("md_report_test_" + std::to_string(::getpid()) + ".json"))
                         .string();
  std::string error;
  ASSERT_TRUE(WriteRunReport(path, r, &error)) << error;
  std::ifstream in(path);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["frames"], 600);
  EXPECT_EQ(j["physicsSteps"], 500);
  EXPECT_TRUE(j["gameSeconds"].is_number_float());
  EXPECT_EQ(j["language"], "EN");
  EXPECT_EQ(j["totals"]["loaded"]["totalScore"], 6.5);
  EXPECT_EQ(j["bonuses"]["coins"], 5000);
  EXPECT_EQ(j["bonuses"]["keys"], 1);
  EXPECT_EQ(j["spent"]["coins"], 2000);
  EXPECT_EQ(j["spent"]["purchases"], 1);
  EXPECT_EQ(j["trackPoint"]["loaded"].size(), 4u);
  // Only trackLoaded was set: the unset saved point is written as null, while missingGlyphs is
  // left out altogether.
  EXPECT_TRUE(j["trackPoint"]["saved"].is_null());
  // The race's block keeps its mode beside the counters.
  EXPECT_EQ(j["race"]["mode"], "joined");
  EXPECT_EQ(j["race"]["won"], 1);
  EXPECT_EQ(j["race"]["framesReceived"], 118);
  EXPECT_EQ(j["race"]["rttMs"], 12.5);
  EXPECT_EQ(j["runs"][0]["endReason"], "running");
  EXPECT_EQ(j["runs"][0]["counters"]["jumps"], 3);
  EXPECT_EQ(j["runs"][0]["counters"]["crashes"]["front"], 1);
  EXPECT_EQ(j["runs"][0]["counters"]["powerUps"]["Magnet"], 2);
  EXPECT_FALSE(j.contains("missingGlyphs")) << "fields nothing fills stay out";
  std::filesystem::remove(path);
}

TEST(RunReport, AnUnwritableFileIsAnError) {
  std::string error;
  EXPECT_FALSE(WriteRunReport("/no/such/dir/report.json", RunReport{}, &error));
  EXPECT_EQ(error, "cannot write /no/such/dir/report.json: No such file or directory");
}

}  // namespace
}  // namespace md::test
