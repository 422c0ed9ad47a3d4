// The bot: what it does about a barrier, and a whole headless minute of it.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "tests/app/game_run_fixture.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

TEST(Autopilot, WhatItDoesAboutABarrierInItsLane) {
  struct Case {
    const char* what;
    float bottom, top;
    bool slowsOnly, ramp;
    AutopilotAction expected;
  };
  const Case cases[] = {
      {"a low barrier", 0, 1.2f, false, false, AutopilotAction::kJump},
      {"a high barrier to roll under", 1.9f, 3.1f, false, false, AutopilotAction::kRoll},
      {"a block", 0, 2.2f, false, false, AutopilotAction::kDodge},
      {"a train", 0, 5, false, false, AutopilotAction::kDodge},
      {"cones that only slow", 0, 0.9f, true, false, AutopilotAction::kJump},
      {"a ramp, run up", 0, 4.3f, false, true, AutopilotAction::kNone},
      {"the roof it stands on", -5, 0, false, false, AutopilotAction::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ActionFor(c.bottom, c.top, c.slowsOnly, c.ramp), c.expected) << c.what;
}

TEST(Autopilot, ABarrierIsNoticedOrMissedOnceAndAMissEndsWithIt) {
  BarrierNotice always(1);
  // A missed barrier stays missed as it comes closer.
  EXPECT_TRUE(always.Missed(true, 30, 0, 1));
  EXPECT_TRUE(always.Missed(true, 20, 0, 0)) << "no new draw for the same barrier";
  // A clear stretch, then a barrier that should be noticed: a new draw.
  EXPECT_FALSE(always.Missed(false, 1e9f, 0, 1));
  EXPECT_FALSE(always.Missed(true, 5, 0, 0)) << "even nearer than the last one";
  // Further off than the last, or in another lane: a new barrier.
  EXPECT_TRUE(always.Missed(true, 40, 0, 1));
  EXPECT_FALSE(always.Missed(true, 39, 1, 0));
  // About the chance it is given, over many barriers.
  BarrierNotice some(7);
  int missed = 0;
  for (int i = 0; i < 2000; ++i) {
    missed += some.Missed(true, 30, 0, 0.25f);
    some.Missed(false, 0, 0, 0.25f);
  }
  EXPECT_NEAR(missed / 2000.0, 0.25, 0.04);
}

TEST_F(GameRun, TheBotRunsAMinuteOfRoadAndNotSteeringCrashesRunAfterRun) {
  struct Case {
    const char* skill;
    bool crashes;
  };
  for (const Case c : {Case{"1", false}, Case{"0", true}}) {
    fs::path report = dir / (std::string("r") + c.skill + ".json");
    ASSERT_EQ(Run(std::string("--headless --no-render --autoplay --autoplay-skill ") + c.skill +
                  " --seed 1 --frames 3600 --data-dir " + (dir / c.skill).string() + " --report " +
                  report.string()),
              0)
        << Output();
    std::ifstream in(report);
    const auto runs = nlohmann::json::parse(in)["runs"];
    const auto run = runs[0];
    const auto& counters = run["counters"];
    EXPECT_EQ(counters["fellThroughRoad"], 0) << c.skill;
    if (c.crashes) {
      EXPECT_EQ(run["endReason"], "crash");
      EXPECT_NE(run["crash"], "none");
      EXPECT_EQ(counters["laneChanges"], 0) << "skill 0 does not steer";
      // It still presses play, and with no page after a run it goes back to
      // the menu for the next one: every run but the last has ended.
      ASSERT_GE(runs.size(), 2u);
      for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i]["endReason"], "crash") << i;
    } else {
      EXPECT_EQ(run["endReason"], "running");
      EXPECT_GT(counters["laneChanges"].get<int>(), 0);
      EXPECT_GT(counters["jumps"].get<int>(), 0);
      EXPECT_GT(counters["rolls"].get<int>(), 0);
      // Besides the jumps' landings: a balloon's, and the drop after a bonus
      // road (whose launch counts as a jump that lands on the road).
      EXPECT_EQ(counters["landings"].get<int>(), counters["jumps"].get<int>() +
                                                     counters["balloonFlights"].get<int>() +
                                                     counters["bonusRoads"].get<int>())
          << "every jump came down";
    }
  }
}

}  // namespace
}  // namespace md::test
