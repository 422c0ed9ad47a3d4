// The chaser: following the runner late, near and far with their sounds and
// visibility, the catch, and its clips.
#include <cmath>

#include "tests/world/chaser_fixture.h"

namespace md::test {
namespace {

using Chaser = ChaserFixture;

// A lane change and a jump reach the chaser ten physics steps after the step
// that recorded them, shifted by the offset it had at restart; until then it
// holds its line.
TEST_F(Chaser, CopiesALaneChangeAndAJumpTenStepsLate) {
  EXPECT_FLOAT_EQ(At().x, kPointX);
  EXPECT_FLOAT_EQ(At().z, kNear);
  MoveRunner({5, 2, 0});
  Step();  // records the move
  for (int step = 1; step <= 9; ++step) {
    Step();
    EXPECT_FLOAT_EQ(At().x, kPointX) << "step " << step << " after the move";
    EXPECT_FLOAT_EQ(At().y, 0) << "step " << step << " after the move";
  }
  Step();
  EXPECT_GT(At().x, kPointX) << "the tenth step after replays the move";
  EXPECT_GT(At().y, 0);
  Step(30);
  EXPECT_NEAR(At().x, 5 + kPointX, 1e-3);
  EXPECT_NEAR(At().y, 2, 1e-3);
  EXPECT_FLOAT_EQ(At().z, kNear) << "following never changes the distance";
}

// A slow frame lands the chaser on its point instead of swinging past it.
TEST_F(Chaser, ASlowFrameDoesNotOvershootTheLane) {
  Step(12);
  MoveRunner({5, 0, 0});
  Step(10);
  ASSERT_LT(At().x, 5 + kPointX - 0.5f);
  engine.RunFrameSeconds(0.1);  // 20 × 0.1 would be twice the way
  EXPECT_NEAR(At().x, 5 + kPointX, 1e-4);
}

// At game over the chaser heads for the runner's last settled lane, not for
// where the delayed path would take it.
TEST_F(Chaser, AtGameOverHeadsForTheRunnersSettledLane) {
  Step(12);
  MoveRunner({2.5f, 0, 0});  // caught half-way to the next lane
  hero->oldPointBefore = {5, 0, 0};
  Modules::statusGame = StatusGame::over;
  Step(40);
  EXPECT_NEAR(At().x, 5, 1e-3);
}

struct NearFarCase {
  const char* name;
  int from, to;
  bool told;   // the runner also reports the distance through the interface
  bool bonus;  // on the bonus road
  bool playAudio;
  const char* sound;  // the one sound expected, or null
  bool shownWhileMoving, shownAfter;
  float endZ;
  int nearCount;
};

// Going far the models stay until the chaser arrives; going near they show at
// once; each move plays its sound once, however it was reported.
TEST_F(Chaser, MovesNearAndFarWithTheirSoundsAndVisibility) {
  const NearFarCase cases[] = {
      {"near to far", 1, 2, false, false, true, "PoFar", true, false, kFar, 0},
      {"far to near", 2, 1, false, false, true, "PoNear", true, true, kNear, 1},
      {"far to near, told too", 2, 1, true, false, true, "PoNear", true, true, kNear, 1},
      {"near to far, told too", 1, 2, true, false, true, "PoFar", true, false, kFar, 0},
      {"far to near, silent", 2, 1, false, false, false, nullptr, true, true, kNear, 1},
      {"far to near on the bonus road", 2, 1, false, true, true, "PoNear", false, false, kNear, 1},
  };
  for (const NearFarCase& c : cases) {
    Modules::useBonus = false;
    Modules::distanceEnemy = c.from;
    chaser->playAudio = c.playAudio;
    control->ReStart(false);
    ASSERT_EQ(Shown(), c.from == 1) << c.name;
    ASSERT_FLOAT_EQ(At().z, c.from == 1 ? kNear : kFar) << c.name;
    Step();
    audio.ClearPlays();
    Modules::useBonus = c.bonus;

    Modules::distanceEnemy = c.to;
    if (c.told) control->SetNearFarPoint(c.to);
    Step();
    EXPECT_EQ(Shown(), c.shownWhileMoving) << c.name << ": first frame of the move";
    const float start = c.from == 1 ? kNear : kFar;
    EXPECT_NE(At().z, start) << c.name << ": on its way";
    int frames = 0;
    while (std::abs(At().z - c.endZ) > 1e-4f && frames < 300) {
      EXPECT_EQ(Shown(), c.shownWhileMoving) << c.name << " at z " << At().z;
      Step();
      ++frames;
    }
    Step();
    EXPECT_FLOAT_EQ(At().z, c.endZ) << c.name;
    EXPECT_GT(frames, 10) << c.name << ": a move over several frames, not a jump";
    EXPECT_EQ(Shown(), c.shownAfter) << c.name << ": arrived";
    EXPECT_EQ(audio.PlayCount(), c.sound ? 1u : 0u) << c.name;
    if (c.sound) {
      EXPECT_EQ(audio.PlayCount(c.sound), 1u) << c.name;
    }
    EXPECT_EQ(chaser->counters.chaserNear, c.nearCount) << c.name;
  }
}

// The run starts near, the chaser drops back, a first stumble brings it near
// and a second one while it is near is the catch: the chaser is at its near
// place at once, on its own lane, with the catch clip. A revive sends it far;
// the catch stays counted for the run until the next run.
TEST_F(Chaser, CatchesOnTheSecondStumble) {
  for (bool told : {true, false}) {
    SCOPED_TRACE(told ? "the runner tells the chaser" : "the chaser sees the distance");
    Modules::statusGame = StatusGame::play;
    Modules::timeSaveMe = 0;
    Modules::distanceEnemy = 1;
    control->ReStart(false);
    Step(20);
    Modules::distanceEnemy = 2;  // the runner's far call after its delay
    Step(100);
    ASSERT_FLOAT_EQ(At().z, kFar);
    ASSERT_FALSE(Shown());

    Modules::distanceEnemy = 1;  // first stumble
    Step(5);
    ASSERT_LT(At().z, kNear - 1) << "still on its way near";
    const float x = At().x;

    Modules::distanceEnemy = 0;  // second stumble: the runner's catch crash
    hero->statusHero = StatusHero::fallC;
    Modules::statusGame = StatusGame::over;
    if (told) {
      control->SetNearFarPoint(0);
      EXPECT_FLOAT_EQ(At().z, kNear) << "at once";
      EXPECT_FLOAT_EQ(At().x, x) << "on its own lane";
    }
    Step();
    EXPECT_FLOAT_EQ(At().z, kNear);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Playing("attack"));
    Step(60);
    EXPECT_FLOAT_EQ(At().z, kNear) << "caught is no move";
    EXPECT_EQ(chaser->counters.chaserNear, 1);
    EXPECT_EQ(chaser->counters.chaserCaught, 1);

    // The revive: the run rules count it, send the chaser far and restart it.
    Modules::timeSaveMe = 1;
    Modules::distanceEnemy = 2;
    Modules::statusGame = StatusGame::play;
    hero->statusHero = StatusHero::run;
    audio.ClearPlays();
    control->ReStart(false);
    Step();
    EXPECT_FLOAT_EQ(At().z, kFar);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Playing("run"));
    EXPECT_EQ(audio.PlayCount(), 0u) << "placed, not moved";
    EXPECT_EQ(chaser->counters.chaserCaught, 1) << "a revive is the same run";

    Modules::timeSaveMe = 0;  // the next run
    Modules::distanceEnemy = 1;
    control->ReStart(true);
    EXPECT_EQ(chaser->counters.chaserCaught, 0);
    EXPECT_EQ(chaser->counters.chaserNear, 0);
  }
}

// A catch with a reach lunges forward from the near place toward the runner
// and stops there.
TEST_F(Chaser, ACatchLungesByItsReach) {
  chaser->catchReach = 3;
  Step(12);
  Modules::distanceEnemy = 0;
  hero->statusHero = StatusHero::fallC;
  Modules::statusGame = StatusGame::over;
  control->SetNearFarPoint(0);
  Step();
  EXPECT_GT(At().z, kNear);
  EXPECT_LT(At().z, kNear + 3);
  Step(60);
  EXPECT_FLOAT_EQ(At().z, kNear + 3);
  EXPECT_TRUE(Shown());
}

// How the runner fell chooses the chaser's end clip, once.
TEST_F(Chaser, EndClipFollowsHowTheRunnerFell) {
  const struct {
    StatusHero fell;
    const char* clip;
  } cases[] = {{StatusHero::fallC, "attack"},
               {StatusHero::fallB, "stun"},
               {StatusHero::fallA, "stun"},
               {StatusHero::run, "run"}};
  for (const auto& c : cases) {
    Modules::statusGame = StatusGame::play;
    hero->statusHero = StatusHero::run;
    control->ReStart(false);
    Step(12);
    hero->statusHero = c.fell;
    Modules::statusGame = StatusGame::over;
    Step();
    EXPECT_TRUE(Playing(c.clip)) << c.clip;
    Step(100);
    EXPECT_EQ(player->IsPlaying(), c.fell == StatusHero::run) << c.clip << ": played once";
  }
}

// The chaser mirrors the runner's jump and fall clips after the delay and
// goes back to running; a fall clip is not started again when it ends.
TEST_F(Chaser, MirrorsTheRunnersClipsLate) {
  Step(12);
  ASSERT_TRUE(Playing("run"));
  hero->statusHero = StatusHero::jump;
  Step(10);
  EXPECT_TRUE(Playing("run"));
  Step();
  EXPECT_TRUE(Playing("jump"));
  hero->statusHero = StatusHero::run;
  Step(11);
  EXPECT_TRUE(Playing("run"));
  hero->statusHero = StatusHero::fall;
  Step(11);
  EXPECT_TRUE(Playing("fall"));
  Step(60);
  EXPECT_FALSE(player->IsPlaying()) << "the fall holds its last pose";
}

// A run begun without a clip of its own (no walk-in) breaks out of the menu
// idle once the runner's state reaches the chaser.
TEST_F(Chaser, ARunStartedFromTheMenuIdleBreaksIntoARun) {
  chaser->CallAniNew(chaser->aniIdleStart, StatusHero::idle, true, 1, 0, -1);
  control->ReStart(true);
  Step(10);
  EXPECT_TRUE(Playing("idleStart"));
  Step();
  EXPECT_TRUE(Playing("run"));
}

// Nothing follows while the game is in the menu, walking in or paused, or
// while the clock stands still.
TEST_F(Chaser, StandsStillOutsidePlay) {
  Step(12);
  MoveRunner({5, 0, 0});
  for (StatusGame s : {StatusGame::menu, StatusGame::start, StatusGame::pause}) {
    Modules::statusGame = s;
    Step(20);
    EXPECT_FLOAT_EQ(At().x, kPointX) << static_cast<int>(s);
  }
  Modules::statusGame = StatusGame::play;
  engine.GetClock().SetTimeScale(0);
  for (int i = 0; i < 20; ++i) engine.RunFrameSeconds(1 / 60.0);
  engine.GetClock().SetTimeScale(1);
  EXPECT_FLOAT_EQ(At().x, kPointX);
  Step(11);
  EXPECT_GT(At().x, kPointX);
}

TEST_F(Chaser, ClipSpeedsAndMenuClipTimes) {
  const struct {
    float more, add, max, speed;
  } speeds[] = {{1, 0, -1, 0.75f}, {2, 0.5f, -1, 2}, {2, 0.5f, 1.75f, 1.75f}, {4, 0, -1, 3}};
  for (const auto& c : speeds) {
    chaser->CallAniNew(chaser->aniRun, StatusHero::run, true, c.more, c.add, c.max);
    EXPECT_FLOAT_EQ(player->GetState("run")->speed, c.speed)
        << c.more << " " << c.add << " " << c.max;
  }
  EXPECT_FLOAT_EQ(chaser->CallAniMenu(chaser->aniIdleStart, 2), 1.2f);
  EXPECT_TRUE(Playing("idleStart"));
  EXPECT_EQ(chaser->CallAniMenu(chaser->aniRun, 0), 0) << "a clip that does not move takes no time";
  EXPECT_EQ(chaser->CallAniMenu(nullptr, 1), 0);
}

TEST_F(Chaser, ShowsNothingOnTheBonusRoad) {
  chaser->HideMesh();
  Modules::useBonus = true;
  chaser->ShowMesh();
  EXPECT_FALSE(Shown());
  Modules::useBonus = false;
  chaser->ShowMesh();
  EXPECT_TRUE(Shown());
}

// The chaser placed in the game scene makes itself the run's chaser, starts
// with a run and after a crash when nobody restarts it, and steps aside for a
// chaser the main page makes.
TEST_F(Chaser, AStandInChaserStartsItselfAndStepsAside) {
  chaserObject->SetActive(false);
  Modules::createEnemyLeft = nullptr;
  Modules::statusGame = StatusGame::menu;
  Modules::distanceEnemy = 1;
  EnemyController* standIn = MakeChaser("StandIn");
  standIn->standInChaser = true;
  GameObject* self = &standIn->Object();
  const ClipPlayer* clips = standIn->aniEnemy.Get();
  Step();
  EXPECT_EQ(Modules::createEnemyLeft.Get(), self);
  EXPECT_TRUE(clips->IsPlaying("idleStart")) << "no run yet";
  Modules::statusGame = StatusGame::play;
  Step();
  EXPECT_TRUE(clips->IsPlaying("run")) << "started with the run";
  EXPECT_FLOAT_EQ(self->GetTransform().Position().z, kNear);

  // A crash, then the next run with nobody restarting the chaser: it is
  // placed near at once rather than making its way there.
  Modules::statusGame = StatusGame::over;
  Modules::distanceEnemy = 2;
  Step(60);
  ASSERT_FLOAT_EQ(self->GetTransform().Position().z, kFar);
  Modules::distanceEnemy = 1;
  Modules::statusGame = StatusGame::play;
  Step();
  EXPECT_FLOAT_EQ(self->GetTransform().Position().z, kNear);

  GameObject* other = engine.CreateObject("MainPageChaser");
  Modules::createEnemyLeft = other;
  Step();
  EXPECT_FALSE(self->ActiveSelf());
}

}  // namespace
}  // namespace md::test
