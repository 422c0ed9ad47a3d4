// The game program with the power-ups and the rules of a run: every
// `--scenario powerup:NAME` puts its power-up in force, and a run that ends
// is banked once and followed by the next.
#include <nlohmann/json.hpp>

#include "tests/app/game_run_fixture.h"

namespace md::test {
namespace {

nlohmann::json ReadReport(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

TEST_F(GameRun, EveryPowerUpScenarioStartsItsPowerUp) {
  // Ten seconds: the loading screen, the menu and the walk-in come first.
  for (const char* name : {"Skis", "Power", "Magnet", "Rocket", "Cable", "Jumper", "XPoint"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path report = dir / (std::string(name) + ".json");
    ASSERT_EQ(Run(std::string("--headless --no-render --autoplay --seed 1 --frames 600 --scenario powerup:") +
                  name + " --data-dir " + (dir / name).string() + " --report " + report.string()),
              0)
        << Output();
    const auto runs = ReadReport(report)["runs"];
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0]["counters"]["powerUps"][name], 1);
  }
  EXPECT_EQ(Run("--headless --no-render --frames 10 --scenario powerup:Balloon"), 2)
      << "a name that is no power-up is refused";
}

TEST_F(GameRun, AnEndedRunIsBankedOnceAndTheNextBegins) {
  // A bot that never steers: the runner crashes into the first barrier of
  // its lane, lets the revive offer run out and presses play on the page
  // after the run.
  const std::filesystem::path report = dir / "r.json";
  ASSERT_EQ(Run("--headless --no-render --autoplay --autoplay-skill 0 --seed 3 --frames 1500 --scenario track:0 --data-dir " + DataDir() +
                " --report " + report.string()),
            0)
      << Output();
  const auto r = ReadReport(report);
  const auto& runs = r["runs"];
  ASSERT_GE(runs.size(), 2u);
  int banked = 0;
  for (size_t i = 0; i + 1 < runs.size(); ++i) {
    EXPECT_NE(runs[i]["endReason"], "running") << i;
    banked += runs[i]["coins"].get<int>();
  }
  // The last run is the one still going (or crashed and not yet over).
  const int gained = r["totals"]["final"]["totalCoin"].get<int>() - r["totals"]["loaded"]["totalCoin"].get<int>();
  EXPECT_EQ(gained, banked + r["bonuses"]["coins"].get<int>() - r["spent"]["coins"].get<int>())
      << "what the bot bought between runs is taken off";
  EXPECT_EQ(r["bonuses"]["coins"], 5000) << "the first-run bonus, once";
  EXPECT_FALSE(r["trackPoint"]["saved"].is_null()) << "the end of a run saved where it stood";
}

}  // namespace
}  // namespace md::test
