// Filming and rating as a player meets them, through the built program: the
// rate scenario presses the dialog's button and the report names the store
// redirect it opened; a headless run films a clip from the menu and plays it
// back; a run that never draws never films.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/game_run_fixture.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

using RecordRun = GameRun;

nlohmann::json Report(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

int Clips(const fs::path& folder) {
  int n = 0;
  if (fs::exists(folder))
    for (const auto& entry : fs::directory_iterator(folder)) n += entry.path().extension() == ".avi";
  return n;
}

TEST_F(RecordRun, TheRateButtonOpensTheStoreRedirectAndTheRunGoesOn) {
  const fs::path report = dir / "rate.json";
  ASSERT_EQ(Run("--headless --no-render --autoplay --seed 1 --scenario rate --frames 600 --data-dir " +
                DataDir() + " --report " + report.string()),
            0)
      << Output();
  const nlohmann::json j = Report(report);
  ASSERT_EQ(j["opened"].size(), 1u) << j["opened"];
  const std::string opened = j["opened"][0];
  EXPECT_TRUE(opened.starts_with("http://127.0.0.1:")) << opened;
  EXPECT_TRUE(opened.ends_with("/Others/ChangeLink.php?index=0")) << opened;
  EXPECT_GE(j["runs"].size(), 1u) << "the bot played once the dialog was done";
  EXPECT_EQ(j["recording"]["frames"], 0) << "nothing drawn, nothing filmed";
  EXPECT_EQ(Clips(fs::path(DataDir()) / "recordings"), 0);
}

TEST_F(RecordRun, WithoutDrawingTheRecordScenarioFilmsNothingAndTheBotPlays) {
  const fs::path report = dir / "record.json";
  ASSERT_EQ(Run("--headless --no-render --autoplay --seed 1 --scenario record --frames 600 "
                "--data-dir " + DataDir() + " --report " + report.string()),
            0)
      << Output();
  const nlohmann::json j = Report(report);
  EXPECT_EQ(j["recording"]["frames"], 0);
  EXPECT_EQ(j["recording"]["bytes"], 0);
  EXPECT_EQ(Clips(fs::path(DataDir()) / "recordings"), 0);
  ASSERT_GE(j["runs"].size(), 1u);
  EXPECT_GT(j["runs"][0]["distance"], 10) << "the bot was not held at the menu";
}

TEST_F(RecordRun, AClipFilmedFromTheMenuIsKeptAndPlayedBack) {
  const fs::path report = dir / "clip.json", shot = dir / "clip.png";
  ASSERT_EQ(Run("--headless --scenario page:clip --frames 120 --data-dir " + DataDir() +
                " --screenshot " + shot.string() + " --report " + report.string()),
            0)
      << Output();
  const nlohmann::json j = Report(report);
  EXPECT_GT(j["recording"]["frames"], 5);
  EXPECT_EQ(j["missingGlyphs"], 0);
  EXPECT_EQ(Clips(fs::path(DataDir()) / "recordings"), 1);
  EXPECT_EQ(Output().find("clip viewer"), std::string::npos) << "the viewer read the clip";
  // Reminders come with every run, at least minDate (4) days ahead.
  const int64_t delay = j["reminder"]["delaySeconds"];
  EXPECT_GE(delay, 3 * 86400);
  EXPECT_LE(delay, 11 * 86400);
}

}  // namespace
}  // namespace md::test
