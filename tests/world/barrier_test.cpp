/*
 * Pins down how a BarrierController behaves from arming until it hides. Each test places barriers
 * along the road, sets the process-wide Modules state, and calls CallStart, which decides at once
 * whether the barrier shows or gives way to its replacement. Tests of movement, hiding and the
 * horn then advance the engine with Step and read positions, active flags and WorldCounters.
 * Fields and game state are set before CallStart because the arming decision depends on them.
 */
#include <gtest/gtest.h>

#include "tests/world/world_record_guard.h"
#include "world/barrier_controller.h"

namespace md::test {
namespace {

struct Barriers : WorldFixture {
  // z is the middle of the barrier, so its near end lies at z - length / 2: z 104 with length 6
  // gives 101. The barrier is returned unarmed, so a test can still set fields before CallStart.
  BarrierController* AddBarrier(float z, float length = 0) {
    GameObject* o = engine.CreateObject("Barrier");
    o->GetTransform().SetPosition({0, 0, z});
    auto* b = o->AddComponent<BarrierController>();
    b->lengthBarrier = length;
    return b;
  }
};

// Rows are filled by position, so the trailing flags must keep this order. The defaults describe a
// barrier that is expected to show, with no flight, bonus road or tutorial active.
struct ArmCase {
  const char* name;
  StatusGame status;
  float z;
  float length = 0;
  bool shown = true;
  bool useBonus = false, useRocket = false, useCable = false, tutorial = false;
};

TEST_F(Barriers, ShowsOrHidesByStatusDistanceAndFlight) {
  // Pairs of rows close in on each limit. In the menu, 30 hides and 31 shows, measured at the near
  // end: z 32 with length 6 starts at 29 and hides. With useRocket, length 3 hides and 3.5 shows
  // at the same distance.
  const ArmCase cases[] = {
      {"play near", StatusGame::play, 5},
      {"menu at the take-off range", StatusGame::menu, 30, 0, false},
      {"menu just past it", StatusGame::menu, 31},
      {"menu, long barrier whose near end is inside", StatusGame::menu, 32, 6, false},
      {"start near", StatusGame::start, 10, 0, false},
      {"start far", StatusGame::start, 31},
      {"flight near", StatusGame::flyScene, 20, 0, false},
      {"flight far", StatusGame::flyScene, 40},
      {"bonus road in use", StatusGame::bonusEffect, 5, 0, true, true},
      {"bonus sequence, near", StatusGame::bonusEffect, 5, 0, false},
      {"bonus sequence, far", StatusGame::bonusEffect, 31},
      {"pause", StatusGame::pause, 80, 0, false},
      {"over", StatusGame::over, 80, 0, false},
      {"stop", StatusGame::stop, 80, 0, false},
      {"tutorial", StatusGame::play, 50, 0, false, false, false, false, true},
      {"jetpack, short", StatusGame::play, 50, 3, false, false, true},
      {"jetpack, long", StatusGame::play, 50, 3.5f, true, false, true},
      {"hoverbike, short", StatusGame::play, 50, 2, false, false, false, true},
      {"hoverbike, long", StatusGame::play, 50, 12, true, false, false, true},
  };
  for (const ArmCase& c : cases) {
    // These fields are static and outlive a case, so every row writes all of them; otherwise a
    // flag from one row would decide the next.
    Modules::statusGame = c.status;
    Modules::useBonus = c.useBonus;
    Modules::useRocket = c.useRocket;
    Modules::useCable = c.useCable;
    Modules::gameGuide = c.tutorial ? "YES" : "NO";
    BarrierController* b = AddBarrier(c.z, c.length);
    b->CallStart();
    EXPECT_EQ(b->Object().ActiveSelf(), c.shown) << c.name;
    // A hidden barrier must also stay unarmed, so both flags follow the same expected value.
    EXPECT_EQ(b->startNow, c.shown) << c.name;
  }
}

// The replacement is a barrier, a pick-up, or a holder of pick-ups; each is
// shown and armed, and the barrier itself goes.
TEST_F(Barriers, NotShownGivesItsPlaceToTheReplacementInEachForm) {
  BarrierController* b = AddBarrier(50);
  // A chance of 0 takes luck out of the test: the barrier has to give way on each CallStart.
  b->percentShow = 0;
  GameObject* other = engine.CreateObject("Other");
  other->GetTransform().SetPosition({0, 0, 50});
  b->objectOther = other;

  other->SetActive(false);
  auto* otherBarrier = other->AddComponent<BarrierController>();
  b->CallStart();
  EXPECT_FALSE(b->Object().ActiveSelf());
  EXPECT_TRUE(other->ActiveSelf());
  EXPECT_TRUE(otherBarrier->startNow) << "a barrier replacement is armed";
  // Each form is taken off again so that the next CallStart finds only the kind of replacement
  // under test.
  other->RemoveComponent(otherBarrier);

  // The previous CallStart hid the barrier and showed the replacement. Both are put back so the
  // checks below prove what this call did.
  b->Object().SetActive(true);
  other->SetActive(false);
  auto* otherItem = other->AddComponent<ItemInformation>();
  otherItem->typeItem = TypeItems::key;
  b->CallStart();
  EXPECT_FALSE(b->Object().ActiveSelf());
  EXPECT_TRUE(other->ActiveSelf());
  EXPECT_TRUE(otherItem->startNow) << "a pick-up replacement is armed";
  other->RemoveComponent(otherItem);

  b->Object().SetActive(true);
  other->SetActive(false);
  std::vector<ItemInformation*> coins;
  for (int i = 0; i < 3; ++i) {
    GameObject* coin = engine.CreateObject("Coin", other);
    coin->SetActive(false);
    coins.push_back(coin->AddComponent<ItemInformation>());
  }
  b->CallStart();
  EXPECT_FALSE(b->Object().ActiveSelf());
  EXPECT_TRUE(other->ActiveSelf());
  for (ItemInformation* coin : coins) {
    EXPECT_TRUE(coin->Object().ActiveSelf());
    EXPECT_TRUE(coin->startNow) << "each pick-up of a holder replacement is armed";
  }
  // The count spans all three CallStart calls, so neither the hidden barrier nor the pick-ups may
  // add to it.
  EXPECT_EQ(WorldCounters::barriersArmed, 1) << "only the barrier replacement armed";
}

TEST_F(Barriers, WithoutReplacementANotShownBarrierStaysHidden) {
  BarrierController* b = AddBarrier(50);
  b->percentShow = 0;
  // Repeated because one hidden result could be luck if the choice were still random.
  for (int i = 0; i < 5; ++i) {
    b->Object().SetActive(true);
    b->CallStart();
    EXPECT_FALSE(b->Object().ActiveSelf());
  }
}

// An oncoming train moves on top of the road's scrolling once its near end
// is within range, only in play, and hides once far behind.
TEST_F(Barriers, MovesOncomingWhenNearAndHidesFarBehind) {
  BarrierController* far = AddBarrier(104, 6);   // near end 101
  BarrierController* near = AddBarrier(103, 6);  // near end 100
  far->speedMove = near->speedMove = -0.5f;
  far->CallStart();
  near->CallStart();
  Step();
  EXPECT_FLOAT_EQ(far->Object().GetTransform().Position().z, 104);
  EXPECT_FLOAT_EQ(near->Object().GetTransform().Position().z, 102.5f);
  // Movement scales with speedGame: 0.5 * 2 moves the train a whole unit, from 102.5 to 101.5.
  Modules::speedGame = 2;
  Step();
  EXPECT_FLOAT_EQ(near->Object().GetTransform().Position().z, 101.5f);
  Modules::statusGame = StatusGame::over;
  Step();
  EXPECT_FLOAT_EQ(near->Object().GetTransform().Position().z, 101.5f)
      << "stands still after a crash";

  Modules::statusGame = StatusGame::play;
  BarrierController* behind = AddBarrier(-14.9f, 10);  // near end -19.9
  // Without this extra distance the limit is -10 - 10 = -20. A near end at -19.9 stays, while the
  // move to z -15 puts it exactly at -20, which already hides.
  behind->farMoreHide = 0;
  behind->CallStart();
  Step();
  EXPECT_TRUE(behind->Object().ActiveSelf()) << "near end above -length - 10";
  behind->Object().GetTransform().SetPosition({0, 0, -15});
  Step();
  EXPECT_FALSE(behind->Object().ActiveSelf());
}

struct HornCase {
  const char* name;
  Vec3 runner;
  int percentPlay;
  bool horn;
};

// The horn check happens once per arming when the barrier first reaches 70;
// the horn sounds and the lights come on only for a runner in its lane.
TEST_F(Barriers, HornsOncePerArmingForARunnerInItsLane) {
  AddPlayers(2);
  // The barrier stands at x 0, so the rows bracket the reach of the check: 4.9 to the side hears
  // the horn and 5 doesn't, height 6.5 does and 7 doesn't.
  const HornCase cases[] = {
      {"in the lane", {0, 0, 0}, 100, true},
      {"just inside the side range", {4.9f, 0, 0}, 100, true},
      {"next lane", {5, 0, 0}, 100, false},
      {"high above", {0, 7, 0}, 100, false},
      {"jumping", {0, 6.5f, 0}, 100, true},
      {"horn chance 0", {0, 0, 0}, 0, false},
  };
  for (const HornCase& c : cases) {
    WorldCounters::Reset();
    GameObject* hero = AddRunner(c.runner);
    // The mark of 70 is compared with the barrier's middle, not its near end: length 8 puts the
    // near end at 68 from the start, yet the check waits until the middle has come down from 72.
    BarrierController* b = AddBarrier(72, 8);
    b->speedMove = -1;
    b->percentPlay = c.percentPlay;
    b->audioHorn = Clip("Horn", 0.5f);
    GameObject* lights = engine.CreateObject("Lights", &b->Object());
    b->listLights = lights;
    b->CallStart();
    EXPECT_FALSE(lights->ActiveSelf()) << c.name << ": lights go off when armed";
    Step();  // 71
    EXPECT_FALSE(b->statusPlay) << c.name;
    Step(2);  // 70, 69
    EXPECT_TRUE(b->statusPlay) << c.name;
    EXPECT_EQ(WorldCounters::hornsSounded, c.horn ? 1 : 0) << c.name;
    EXPECT_EQ(lights->ActiveSelf(), c.horn) << c.name;
    // The runner now stands in the lane in every case, so a second check would sound the horn even
    // in rows that expected silence.
    hero->GetTransform().SetPosition({0, 0, 0});
    Step(5);
    EXPECT_EQ(WorldCounters::hornsSounded, c.horn ? 1 : 0) << c.name << ": once per arming";
    b->CallStart();
    Step();
    // The barrier is already past 70, so the new arming checks on its first step. "next lane" goes
    // from 0 to 1 and "in the lane" from 1 to 2, while chance 0 stays at 0.
    EXPECT_EQ(WorldCounters::hornsSounded, (c.horn ? 1 : 0) + (c.percentPlay ? 1 : 0))
        << c.name << ": a new arming checks again";
    engine.Destroy(&b->Object());
    engine.Destroy(hero);
    Step();
  }
}

}  // namespace
}  // namespace md::test
