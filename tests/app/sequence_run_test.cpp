// The game program through its two scripted sequences: `--scenario balloon`
// and `--scenario bonusroad` start a run just before each, and the report
// counts the flight, the road and its box.
#include <nlohmann/json.hpp>

#include "tests/app/game_run_fixture.h"

namespace md::test {
namespace {

TEST_F(GameRun, TheSequenceScenariosMeetTheirBalloonAndBonusRoad) {
  struct Case {
    const char* scenario;
    int frames;
    const char* counter;
  };
  for (const Case& c : {Case{"balloon", 1500, "balloonFlights"}, Case{"bonusroad", 2400, "bonusBoxes"}}) {
    SCOPED_TRACE(c.scenario);
    const std::filesystem::path report = dir / (std::string(c.scenario) + ".json");
    ASSERT_EQ(Run("--headless --no-render --autoplay --seed 1 --frames " + std::to_string(c.frames) +
                  " --scenario " + c.scenario + " --data-dir " + (dir / c.scenario).string() +
                  " --report " + report.string()),
              0)
        << Output();
    std::ifstream in(report);
    const auto runs = nlohmann::json::parse(in)["runs"];
    ASSERT_FALSE(runs.empty());
    const auto& counters = runs[0]["counters"];
    EXPECT_GE(counters[c.counter].get<int>(), 1) << counters.dump();
    if (std::string(c.scenario) == "bonusroad") {
      EXPECT_GE(counters["bonusRoads"].get<int>(), 1);
    }
  }
}

}  // namespace
}  // namespace md::test
