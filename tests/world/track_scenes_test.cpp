/*
 * Follows the controller as it changes scenes in a run: SetNewScene lays another normal scene,
 * SetBonusScene lays the bonus road backwards until it turns, and a crash pushes the road back.
 * The fixture leaves the game in the menu, where the track stands still, so tests that need
 * movement set the status themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/world/track_fixture.h"

namespace md::test {
namespace {

// Three normal scenes and a bonus scene of six codes.
struct TrackScenes : TrackFixture {
  // The normal scenes are the same four codes rotated, so scene 1 starts at N1 and scene 2 at N2.
  // Six bonus codes leave one over when five are laid.
  TrackScenes() {
    for (const char* code : {"N0", "N1", "N2", "N3", "B0", "B1", "B2", "B3", "B4", "B5"})
      AddTemplate({code, 10});
    BuildPool({{"N0", "N1", "N2", "N3"},
               {"N1", "N2", "N3", "N0"},
               {"N2", "N3", "N0", "N1"},
               {"B0", "B1", "B2", "B3", "B4", "B5"}});
    AddTrack({0, 1, 2}, {3}, 60);
    track->ResetTerrain();
  }
};

TEST_F(TrackScenes, ANewNormalSceneIsNeverTheCurrentOne) {
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    int before = track->indexScenesNow;
    // -1 leaves the choice to the controller; a number of 0 or more names the scene.
    track->SetNewScene(-1);
    EXPECT_NE(track->indexScenesNow, before);
    EXPECT_TRUE(track->IsNormalScene(track->indexScenesNow));
    EXPECT_EQ(track->listShowTerrain.size(), 4u);
    seen.insert(track->indexScenesNow);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TrackScenes, TheBonusSceneRunsBackwardsThenTurnsAtItsFirstCode) {
  // Leaves scene 0, so that the return to scene 2 at the end cannot be mistaken for a default.
  track->SetNewScene(2);
  Modules::speedGame = 0.9f;
  Modules::statusGame = StatusGame::bonusEffect;
  track->SetBonusScene();
  EXPECT_EQ(track->indexScenesNow, 3);
  EXPECT_EQ(Modules::speedGame, 0);
  EXPECT_EQ(track->runFront, -1);
  EXPECT_EQ(LaidCodes(), (std::vector<std::string>{"B5", "B4", "B3", "B2", "B1"}))
      << "one more than the configured count, from the last code back";
  ExpectContiguous();
  EXPECT_EQ(track->GetPointRunTerrain().y, -1) << "a point on the bonus road is never stored";

  // The speed climbs from 0 once the chest has been shown; the track moves
  // toward +z and recycles toward the first code, then turns.
  int frames = 0;
  // The frame limit makes a road that never turns fail at the assertion below instead of hanging
  // the test.
  while (!Modules::startBonusRoad && frames < 5000) {
    Frames(1);
    ++frames;
    ExpectContiguous();
    ExpectDistinctCopies();
  }
  ASSERT_TRUE(Modules::startBonusRoad);
  EXPECT_EQ(track->runFront, 1);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.9f) << "the old speed returns";
  EXPECT_EQ(LaidCodes(), (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4"}));
  ExpectContiguous();

  // Forward to the last code, where laying stops on the bonus road.
  Modules::useBonus = true;
  // At speed 0.9 this scrolls about 27 units, more than two segments. B5 is the last code left, so
  // segments go without being replaced and the list shrinks.
  Frames(30);
  ASSERT_FALSE(track->listShowTerrain.empty());
  EXPECT_EQ(LaidCodes().back(), "B5");
  EXPECT_LT(track->listShowTerrain.size(), 5u);

  // The bonus road over, the runner asks for a new scene: the one before.
  Modules::useBonus = false;
  // After the bonus road -1 does not pick freely: it goes back to the scene that was left, with
  // four segments again instead of five.
  track->SetNewScene(-1);
  EXPECT_EQ(track->indexScenesNow, 2);
  EXPECT_EQ(track->maxShowTerrainFront, 4);
  EXPECT_EQ(LaidCodes().size(), 4u);
}

TEST_F(TrackScenes, ANewSceneGoesOnFromTheSameCodePosition) {
  track->runCodeTerrain = 2;
  track->SetNewScene(1);
  // Scene 1 is N1, N2, N3, N0: its code 2 is N3, then N0 follows and the list wraps to N1 and N2.
  EXPECT_EQ(LaidCodes(), (std::vector<std::string>{"N3", "N0", "N1", "N2"}))
      << "scene 1 from its code 2";
  EXPECT_FLOAT_EQ(track->listShowTerrain[0].Get()->GetTransform().Position().z, 0);
}

TEST_F(TrackScenes, TheBonusSpeedClimbsFromZeroOnceTheChestIsShown) {
  Modules::speedGame = 1.2f;
  track->SetBonusScene();  // in the menu the track stands, so it never turns
  struct Case {
    double atSeconds;
    float speed;
  };
  double now = 0;
  // The times fall between steps of 0.75: the first comes around 1.5 s, and 10.5, fourteen steps,
  // is the ceiling that still holds at 8 s.
  for (Case c : {Case{1.45, 0}, {1.55, 0.75f}, {1.8, 1.5f}, {5, 10.5f}, {8, 10.5f}}) {
    // Frames run for the time since the last case; rounding keeps a floating-point error from
    // losing one.
    Frames(static_cast<int>(std::lround((c.atSeconds - now) * 60)));
    now = c.atSeconds;
    EXPECT_NEAR(Modules::speedGame, c.speed, 1e-4f) << "at " << c.atSeconds << " s";
  }
  EXPECT_FLOAT_EQ(track->oldSpeedGame, 1.2f);
}

TEST_F(TrackScenes, WithoutBonusScenesTheTrackStaysAsItIs) {
  track->listIndexScenesBonus.clear();
  std::vector<std::string> before = LaidCodes();
  track->SetBonusScene();
  EXPECT_EQ(LaidCodes(), before);
  EXPECT_EQ(track->runFront, 1);
}

TEST_F(TrackScenes, ACrashSlidesTheTrackBackThreeUnitsAndStops) {
  float z0 = track->listShowTerrain[0].Get()->GetTransform().Position().z;
  Modules::statusGame = StatusGame::over;
  Modules::runGameOverEffect = false;
  Modules::getPointFirst = false;
  // Twelve frames of 0.25 make exactly 3, and a thirteenth still moves the road; it rests at 3.25,
  // where the ten further frames leave it.
  for (int frame = 1; frame <= 13; ++frame) {
    Frames(1);
    EXPECT_NEAR(track->listShowTerrain[0].Get()->GetTransform().Position().z, z0 + 0.25f * frame,
                1e-4f);
  }
  EXPECT_TRUE(Modules::runGameOverEffect);
  Frames(10);
  EXPECT_NEAR(track->listShowTerrain[0].Get()->GetTransform().Position().z, z0 + 3.25f, 1e-4f);
  ExpectContiguous();
}

}  // namespace
}  // namespace md::test
