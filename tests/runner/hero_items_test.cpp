// Power-ups on the runner: the arithmetic (lanes, caps, the multiplier and
// its boost, challenge letters), collecting through the trigger, the flights'
// exclusivity, the hoverboard's preconditions and the countdown panels.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "tests/runner/hero_fixture.h"
#include "runner/item_functions.h"
#include "runner/item_information.h"
#include "runner/panel_show_use_item.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// Plain functions and a plain struct, tested without the HeroItems fixture or an engine.
TEST(ItemFunctions, LanesCapsMultiplierAndLetters) {
  struct Lane {
    float x;
    int lane;
  };
  // An item's x is in road units, the result is a lane number. 0.4 still belongs to the middle and
  // -0.6 already to the left, while 4.6 and -7 end on the outer lanes 1 and -1 instead of giving a
  // lane that does not exist.
  for (const Lane& c : {Lane{4.6f, 1}, Lane{1.4f, 1}, Lane{0.4f, 0}, Lane{-0.6f, -1}, Lane{-7, -1}, Lane{0, 0}})
    EXPECT_EQ(LaneOfItem(c.x), c.lane) << c.x;
  // The arguments are the stock and its cap. At the cap a pick-up adds nothing, one below it (6 of
  // 7) it fills the last place, and a stock already above the cap (12 of 10) keeps its size.
  EXPECT_EQ(StockAfterPickup(9999, 9999), 9999);
  EXPECT_EQ(StockAfterPickup(6, 7), 7);
  EXPECT_EQ(StockAfterPickup(12, 10), 12) << "a stock above its cap is not cut";

  // The value goes 3, boosted to 6, bought up to 7, and ends at 4. Ending the boost takes off the
  // 3 it had added; halving 7 would lose the bought step. The last EndBoost finds no boost running
  // and must leave 4 alone.
  Multiplier m{3, 1, false};
  EXPECT_TRUE(m.Boost());
  EXPECT_EQ(m.value, 6);
  EXPECT_FALSE(m.Boost()) << "a second boost only restarts the timer";
  EXPECT_EQ(m.value, 6);
  m.Buy();
  m.EndBoost();
  EXPECT_EQ(m.value, 4) << "a booster bought during the boost stays";
  m.EndBoost();
  EXPECT_EQ(m.value, 4);

  // The arguments are the letter's index, the number collected so far and the word's length. A
  // letter counts when its index equals the number collected and the word still has room, so 2
  // after one letter is refused, and so is 3 after three.
  EXPECT_TRUE(LetterCounts(0, 0, 3));
  EXPECT_FALSE(LetterCounts(2, 1, 3)) << "out of order";
  EXPECT_FALSE(LetterCounts(3, 3, 3)) << "the word is complete";
}

// The runner with a HUD for its panels, a save store for its stock, and
// pick-ups to run through.
struct HeroItems : HeroTest {
  // Modules holds static state that outlives a test, so the counters, the multiplier and the boost
  // flag the tests read are given their start values here, after the launch.
  HeroItems() {
    saves.Launch();  // the device's key is in force from here on, as in the game
    Modules::gameGuide = "NO";
    Modules::engine = &engine;
    hero->speedJumpRocket = hero->speedJumpCable = 8;  // as the characters are tuned
    hud = engine.CreateObject("Hud");
    Modules::containMesItems = hud;
    // The two panels are inactive templates, the right one a copy of the left. They stand outside
    // the HUD, so Panels(), which looks at the HUD's children, sees just the panels opened by a
    // power-up.
    GameObject* left = engine.CreateObject("PanelLeft");
    left->SetActive(false);
    left->AddComponent<PanelShowUseItem>();
    GameObject* right = engine.Instantiate(*left);
    Modules::panelShowEatItemsLeft = left;
    Modules::panelShowEatItemsRight = right;
    Modules::coinPlayer = 0;
    Modules::xPointPlayer = Modules::numberXpoint = 1;
    Modules::useXPoint = false;
    Modules::totalHeadStart = Modules::totalScoreBooster = 0;
  }
  // This body runs before the members and the base go, so the static panel pointers are dropped
  // before they can reach the next test, and the multiplier and coins return to their neutral
  // values.
  ~HeroItems() override {
    Modules::panelShowEatItemsLeft = Modules::panelShowEatItemsRight = nullptr;
    Modules::xPointPlayer = Modules::numberXpoint = 1;
    Modules::useXPoint = false;
    Modules::coinPlayer = 0;
  }
  // A gtest fixture cannot be created without a TestBody; the empty one lets SaveFixture serve as
  // an ordinary member. gtest calls no SetUp or TearDown on it, so what it does comes from its
  // constructor, its destructor and the Launch() calls made here.
  struct Saves : SaveFixture {
    void TestBody() override {}
  };

  // A pick-up with its trigger, `ahead` units in front of the runner.
  ItemInformation* Item(TypeItems kind, float x, float ahead = 3) {
    GameObject* o = engine.CreateObject("Item");
    o->GetTransform().SetPosition({x, 1, ahead});
    auto* c = o->AddComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = {1, 1, 1};
    // The mesh has to be child 0: the coin test hides that child to mark a coin as already taken.
    engine.CreateObject("Mesh", o);
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = kind;
    return item;
  }
  // Moves a pick-up through the runner, a step at a time.
  void RunThrough(ItemInformation* item) {
    // Twelve steps of half a unit carry an item from 3 in front to 3 behind. A step is half the
    // trigger's depth, so the box cannot jump over the runner between two frames. The loop stops
    // early once the item is switched off; one that stays active makes the whole way.
    for (int i = 0; i < 12 && item->Object().ActiveSelf(); ++i) {
      item->Object().GetTransform().Translate({0, 0, -0.5f});
      Frames(1);
    }
  }
  // The panels come in the order of the HUD's children, so a panel opened later has the higher
  // index. The pointers are good only as long as the panels are, so tests ask again after one may
  // have closed.
  std::vector<PanelShowUseItem*> Panels() {
    std::vector<PanelShowUseItem*> out;
    for (GameObject* child : hud->Children())
      if (auto* p = child->GetComponent<PanelShowUseItem>()) out.push_back(p);
    return out;
  }
  // Looks at the runner's direct children only; a model nested deeper is not counted.
  int ModelsNamed(const char* name) {
    int n = 0;
    for (GameObject* child : runner->Children()) n += child->Name() == name;
    return n;
  }

  Saves saves;
  GameObject* hud = nullptr;
};

TEST_F(HeroItems, ACoinIsCountedOnceAndAPulledCoinNotAtAll) {
  ItemInformation* coin = Item(TypeItems::coin, 0);
  RunThrough(coin);
  EXPECT_FALSE(coin->Object().ActiveSelf());
  EXPECT_EQ(Modules::coinPlayer, 1);
  // Shown again (its segment laid anew) but taken already: its mesh hidden.
  coin->Object().SetActive(true);
  // The hidden mesh is what tells the trigger that this coin has been paid, since the object
  // itself is active again.
  coin->Object().Child(0)->SetActive(false);
  // RunThrough moves an item from wherever it stands, and the first run left this one at the
  // runner, so it has to go back in front.
  coin->Object().GetTransform().SetPosition({0, 1, 3});
  RunThrough(coin);
  EXPECT_EQ(Modules::coinPlayer, 1);
  ItemInformation* pulled = Item(TypeItems::coin, 0);
  // An attracted coin is being drawn in by the magnet. If the trigger counted it as well, it would
  // pay twice.
  pulled->attracted = true;
  RunThrough(pulled);
  EXPECT_EQ(Modules::coinPlayer, 1) << "the pull counts it, not the trigger";
}

TEST_F(HeroItems, StockPickUpsAreCappedAndSavedAtOnce) {
  // The hoverboards start at the cap and the score boosters one below it, so of the two boosters
  // taken the first fills the stock and the second changes nothing.
  Modules::totalSkis = Modules::maxHoverboard;
  Modules::totalScoreBooster = Modules::maxScorebooster - 1;
  Modules::totalKey = 2;
  for (TypeItems kind : {TypeItems::hoverboard, TypeItems::scoreBooster, TypeItems::scoreBooster,
                         TypeItems::key, TypeItems::headStart})
    hero->RunFunctionItem(kind, 0, false);
  // Launching again reads the stock back from the save store, so the checks below see what was
  // written and not merely what was in memory. No other save is asked for between the pick-ups and
  // this line.
  saves.Launch();
  EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
  EXPECT_EQ(Modules::totalScoreBooster, Modules::maxScorebooster);
  EXPECT_EQ(Modules::totalKey, 3);
  EXPECT_EQ(Modules::totalHeadStart, 1);
}

TEST_F(HeroItems, AFlightStartsOnThePickUpsLaneWiderAndFaster) {
  // The pick-up's x of 4.6 gives lane 1, whose middle is at x 5. One frame later the runner is
  // exactly there: a flight puts it on the lane's middle, not on the item's own x, and does not
  // slide it over.
  hero->RunFunctionItem(TypeItems::jetpack, 4.6f, false);
  Frames(1);
  EXPECT_TRUE(Modules::useRocket);
  EXPECT_EQ(hero->numberLaneNew, 1);
  EXPECT_FLOAT_EQ(Pos().x, 5);
  // The collider is twice as wide for the flight; the trampoline test below checks that the width
  // returns.
  EXPECT_FLOAT_EQ(hero->myCollider->GetTransform().LocalScale().x, 2 * hero->originScaleX);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, Modules::speedAddUseRocket);
  EXPECT_EQ(hero->counters.powerUps["Rocket"], 1);
}

TEST_F(HeroItems, AHoverbikeTakenDuringAJetpackFlightReplacesIt) {
  hero->RunFunctionItem(TypeItems::jetpack, 0, false);
  Frames(1);
  // The jetpack's panel must be open first, or the single panel found later would not prove that
  // it was replaced.
  ASSERT_EQ(Panels().size(), 1u);
  EXPECT_EQ(ModelsNamed("Rocket"), 0) << "no model authored in this test";
  hero->RunFunctionItem(TypeItems::hoverbike, 0, false);
  // Thirty frames are half a second at 60 a second, enough for the old panel to be gone. Counting
  // earlier could find both.
  Frames(30);  // the jetpack's panel closes 0.3 s after its removal
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_TRUE(Modules::useCable);
  ASSERT_EQ(Panels().size(), 1u);
  EXPECT_EQ(Panels()[0]->CodeItem(), TypeItems::hoverbike);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runCable);
  // The climb is given a hundredth of a unit of slack, and the height is looked at again a second
  // later, so a runner that only touches the top and sinks would fail.
  Until([&] { return Pos().y >= hero->jumpCableHeight - 0.01f; });
  Frames(60);
  EXPECT_GE(Pos().y, hero->jumpCableHeight - 0.01f) << "it hovers while the hoverbike's panel runs";
}

TEST_F(HeroItems, ARenewedMagnetRestartsItsPanelAndAFlightHoldsItsCountdown) {
  hero->RunFunctionItem(TypeItems::magnet, 0, false);
  Frames(20);
  ASSERT_EQ(Panels().size(), 1u);
  // Kept across the second pick-up on purpose: a renewal resets this same panel, so the pointer
  // stays good and runTimeCool can be read through it.
  PanelShowUseItem* magnet = Panels()[0];
  EXPECT_GT(magnet->runTimeCool, 0);
  hero->RunFunctionItem(TypeItems::magnet, 0, false);
  EXPECT_EQ(Panels().size(), 1u);
  // No frame has run since the second magnet, so the countdown is reset within the call itself.
  EXPECT_EQ(magnet->runTimeCool, 0);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);

  hero->RunFunctionItem(TypeItems::jetpack, 0, false);
  Frames(1);
  ASSERT_EQ(Panels().size(), 2u);
  // The jetpack's panel was opened second, so it is the HUD's second panel, and its slot, counted
  // from 0, is 1.
  PanelShowUseItem* jetpack = Panels()[1];
  EXPECT_EQ(jetpack->numberSlot, 1);
  // Both countdowns are noted at the same moment. Half a second later the magnet's must be
  // unchanged and the jetpack's further on, which shows that the flight holds back the other panel
  // and not its own.
  const int magnetAt = magnet->runTimeCool, jetpackAt = jetpack->runTimeCool;
  Frames(30);
  EXPECT_EQ(magnet->runTimeCool, magnetAt) << "the magnet's time stands still in the air";
  EXPECT_GT(jetpack->runTimeCool, jetpackAt);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocketMagnet);
}

TEST_F(HeroItems, TheMultiplierBoostEndsWithItsPanelAndAReviveGivesItBack) {
  // The multiplier runs 3, 6, still 6 on the second boost, then 7 with a booster. When the panel
  // goes, the 3 that the boost added are taken off and 4 is left.
  Modules::xPointPlayer = 3;
  hero->RunFunctionItem(TypeItems::xpoint, 0, false);
  EXPECT_EQ(Modules::xPointPlayer, 6);
  hero->RunFunctionItem(TypeItems::xpoint, 0, false);
  EXPECT_EQ(Modules::xPointPlayer, 6);
  // With true as the last argument the booster raises the multiplier at once; with false, as in
  // the stock test, it goes into the stock.
  hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
  EXPECT_EQ(Modules::xPointPlayer, 7);
  Frames(1);
  ASSERT_EQ(Panels().size(), 1u);
  Panels()[0]->RemovePanel(true);
  Frames(30);
  EXPECT_EQ(Modules::xPointPlayer, 4);
  EXPECT_FALSE(Modules::useXPoint);

  // A fresh boost doubles the present 4 to 8. ResetItemUse gives it back within the call, without
  // waiting for a panel to close.
  hero->RunFunctionItem(TypeItems::xpoint, 0, false);
  EXPECT_EQ(Modules::xPointPlayer, 8);
  hero->ResetItemUse();
  EXPECT_EQ(Modules::xPointPlayer, 4);
}

TEST_F(HeroItems, TheHoverboardNeedsPlayStockAndNoFlightAndSavesTheStock) {
  struct Case {
    const char* what;
    StatusGame status;
    int stock;
    bool flying, bonus;
    bool used;
  };
  // The first row meets every condition and each later row breaks just one of them, so a failure
  // names the condition that is no longer checked.
  const Case cases[] = {
      {"in play with stock", StatusGame::play, 2, false, false, true},
      {"no stock", StatusGame::play, 0, false, false, false},
      {"in a flight", StatusGame::play, 2, true, false, false},
      {"on the bonus road", StatusGame::play, 2, false, true, false},
      {"after a crash", StatusGame::over, 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row sets the whole state again, useSkis included: the first row leaves the board in
    // use, which would spoil the rows after it.
    Modules::statusGame = c.status;
    Modules::totalSkis = c.stock;
    Modules::useCable = c.flying;
    Modules::useBonus = c.bonus;
    Modules::useSkis = false;
    hero->UseSkis();
    EXPECT_EQ(Modules::useSkis, c.used);
    EXPECT_EQ(Modules::totalSkis, c.used ? c.stock - 1 : c.stock);
    if (c.used) {
      // The stock is read back from the save store, so a board that was spent in memory but not
      // written would show up as 2 again.
      saves.Launch();
      EXPECT_EQ(Modules::totalSkis, c.stock - 1) << "saved";
      EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
    }
  }
  Modules::useCable = Modules::useBonus = false;
}

TEST_F(HeroItems, ChallengeLettersCountInOrderAndCompleteTheWord) {
  // The required letters, the record and the reward are set by hand and have to agree: the word
  // RUN, reward kind 1, amount 5. Kind 1 pays keys here, so the keys start from 0.
  Modules::listTextRequire = {"R", "U", "N"};
  Modules::listTextColect.clear();
  Modules::dataChallengeUse = "a;b;RUN;1;5";
  Modules::indexBonusChallenge = 1;
  Modules::totalBonusChallenge = 5;
  Modules::totalKey = 0;
  // RunFunctionItem gets only the kind of item; which letter it is must already stand in
  // indexChallenge and valueChallenge when it is called.
  auto take = [&](int index, const char* letter) {
    hero->indexChallenge = index;
    hero->valueChallenge = letter;
    hero->RunFunctionItem(TypeItems::challenge, 0, false);
  };
  take(1, "U");
  EXPECT_TRUE(Modules::listTextColect.empty()) << "out of order";
  take(0, "R");
  take(1, "U");
  EXPECT_EQ(Modules::listTextColect, (std::vector<std::string>{"R", "U"}));
  // The third letter completes the word in the same call: the record moves from dataChallengeUse
  // to dataChallengeOld, and the keys are paid and saved.
  take(2, "N");
  EXPECT_TRUE(Modules::dataChallengeUse.empty());
  EXPECT_EQ(Modules::dataChallengeOld, "a;b;RUN;1;5");
  EXPECT_EQ(Modules::totalKey, 5) << "the word's reward";
  saves.Launch();
  EXPECT_EQ(Modules::totalKey, 5);
  EXPECT_TRUE(Modules::dataChallengeUse.empty());
  // The lists are static, so letters left in them would be there for the next test.
  Modules::listTextRequire.clear();
  Modules::listTextColect.clear();
}

TEST_F(HeroItems, TheLastMissionTokenCompletesTheMissionAndPaysItsCoins) {
  // Three tokens are needed and none is taken yet. Reward kind 0 pays coins, 150 of them by the
  // record.
  Modules::dataMissionsUse = "x;y;0;3;0;150";
  Modules::totalItemMissions = 3;
  Modules::runItemMissions = 0;
  Modules::indexBonusMissions = 0;
  Modules::totalBonusMissions = 150;
  Modules::totalCoin = 0;
  // The first two tokens leave the record and the coins untouched; it is the third that moves the
  // record to dataMissionsOld and pays.
  for (int i = 0; i < 2; ++i) hero->RunFunctionItem(TypeItems::missions, 0, false);
  EXPECT_EQ(Modules::dataMissionsUse, "x;y;0;3;0;150") << "two of three";
  EXPECT_EQ(Modules::totalCoin, 0);
  hero->RunFunctionItem(TypeItems::missions, 0, false);
  EXPECT_TRUE(Modules::dataMissionsUse.empty());
  EXPECT_EQ(Modules::dataMissionsOld, "x;y;0;3;0;150");
  // The reward is brought up to a full hundred, so 150 becomes 200, and the same 200 must come
  // back from the save.
  EXPECT_EQ(Modules::totalCoin, 200) << "150 coins pay the even hundred above";
  saves.Launch();
  EXPECT_EQ(Modules::totalCoin, 200);
  EXPECT_EQ(Modules::dataMissionsOld, "x;y;0;3;0;150");
  Modules::runItemMissions = Modules::totalItemMissions = 0;
}

}  // namespace
}  // namespace md::test

namespace md::test {
namespace {

TEST_F(HeroItems, AReviveDropsThePowerUpsAndClearsTheRoadButNotItsMarkers) {
  Modules::totalKey = 3;
  Modules::xPointPlayer = 2;
  hero->RunFunctionItem(TypeItems::xpoint, 0, false);
  ASSERT_EQ(Modules::xPointPlayer, 4);
  // The barrier hangs under a root that it names as its parentBarrier. The revive has to switch
  // off the root, so that the whole group goes and not just the part that was found.
  GameObject* root = engine.CreateObject("BarrierRoot");
  GameObject* near = Barrier("Near", {5, 0, 20}, {2, 2, 2}, TypeBarrier::normal, TypeFalling::front);
  near->SetParent(root, true);
  near->GetComponent<BarrierInformation>()->parentBarrier = root;
  // Same size and distance as the barrier above but with neverDestroy set, so the flag alone
  // decides that it stays.
  GameObject* kept = Barrier("Kept", {-5, 0, 20}, {2, 2, 2}, TypeBarrier::normal, TypeFalling::front);
  kept->GetComponent<BarrierInformation>()->neverDestroy = true;
  ItemInformation* coin = Item(TypeItems::coin, 5, 30);
  ItemInformation* tunnel = Item(TypeItems::startTunner, -5, 30);
  GameObject* far = Barrier("Far", {0, 0, 150}, {2, 2, 2}, TypeBarrier::normal, TypeFalling::front);
  Frames(1);
  // The state a finished run leaves for HandleReborn: the game over, no score screen and no revive
  // used so far. The revive then takes one key, 3 to 2.
  Modules::statusGame = StatusGame::over;
  Modules::showScorePlay = false;
  Modules::timeSaveMe = 0;
  ASSERT_TRUE(Modules::HandleReborn());
  EXPECT_EQ(Modules::totalKey, 2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::xPointPlayer, 2) << "the boost is given back";
  EXPECT_FALSE(Modules::useXPoint);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_TRUE(kept->ActiveSelf());
  EXPECT_FALSE(coin->Object().ActiveSelf());
  EXPECT_TRUE(tunnel->Object().ActiveSelf()) << "tunnel markers stay";
  EXPECT_TRUE(far->ActiveSelf()) << "beyond rangeReborn x speedGame";
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  Modules::timeSaveMe = 0;
}

TEST_F(HeroItems, ABoardThatTakesAHeadOnHitKeepsTheRunnerOnTheRoad) {
  Modules::totalSkis = 1;
  hero->UseSkis();
  ASSERT_TRUE(Modules::useSkis);
  // Taller than the runner: its push-out may go down into the road.
  GameObject* wall = Barrier("Wall", {0, 0, 2}, {3.6f, 4, 1}, TypeBarrier::alwaysFall, TypeFalling::front);
  // Eight half steps bring the wall from 2 in front to 2 behind; the loop ends as soon as the
  // board has cleared it.
  for (int i = 0; i < 8 && wall->ActiveSelf(); ++i) {
    wall->GetTransform().Translate({0, 0, -0.5f});
    Frames(1);
  }
  EXPECT_FALSE(wall->ActiveSelf()) << "the board cleared it";
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  // The lowest point of a whole second is kept, because a runner pushed into the road may come up
  // again and look right at the end.
  float lowest = Pos().y;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    lowest = std::min(lowest, Pos().y);
  }
  EXPECT_GT(lowest, -0.05f);
}

TEST_F(HeroItems, AGateLentToTheCameraGoesBackToItsSegment) {
  GameObject* segment = engine.CreateObject("Segment");
  ItemInformation* gate = Item(TypeItems::nextGate, 0);
  gate->Object().SetParent(segment, true);
  // Noted before anything moves: this is the place on the segment that the gate must come back to.
  const Vec3 local = gate->Object().GetTransform().LocalPosition();
  gate->pointFllow = engine.CreateObject("Follow", &gate->Object());
  // The road brings the segment, and the gate on it, through the runner.
  for (int i = 0; i < 12 && gate->Object().Parent(); ++i) {
    segment->GetTransform().Translate({0, 0, -0.5f});
    Frames(1);
  }
  EXPECT_EQ(gate->Object().Parent(), nullptr) << "detached while the camera follows it";
  EXPECT_TRUE(hero->IsCallPending("SetBackObjectFollow"));
  // The segment goes on 40 units while the gate is detached, so a gate put back by its old world
  // position would end up in the wrong place. The pending call is then made by hand instead of
  // waiting for its time.
  segment->GetTransform().Translate({0, 0, -40});
  hero->SetBackObjectFollow();
  EXPECT_EQ(gate->Object().Parent(), segment);
  EXPECT_FALSE(gate->Object().ActiveSelf());
  EXPECT_EQ(gate->Object().GetTransform().LocalPosition(), local) << "at its place on the segment";
  // A destroy that takes effect at the end of a frame would have happened by now, so the look-up
  // by id shows that the gate still exists.
  Frames(2);
  EXPECT_NE(engine.Objects().Get(gate->Object().Id()), nullptr) << "not destroyed";
}

TEST_F(HeroItems, TheTrampolineStaysAndBouncesTheRunnerFromItsPlace) {
  ItemInformation* pad = Item(TypeItems::trampoline, 0.6f);
  // The pad does not switch off, so all twelve steps run and it ends behind the runner.
  RunThrough(pad);
  EXPECT_TRUE(pad->Object().ActiveSelf()) << "the pad stays on the road";
  EXPECT_TRUE(Modules::useJumper);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runJumper);
  EXPECT_FLOAT_EQ(Pos().x, 5) << "x 0.6 rounds to lane 1";
  EXPECT_TRUE(Panels().empty()) << "the bounce lasts one jump";
  // The bounce has no panel to end it; the landing does. The limit of 1200 frames is 20 seconds,
  // and afterwards the style, the speed factor and the collider's width must be back to normal.
  Until([&] { return !Modules::useJumper; }, 1200);
  EXPECT_FALSE(Modules::useJumper);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
  EXPECT_FLOAT_EQ(hero->myCollider->GetTransform().LocalScale().x, hero->originScaleX);
}

}  // namespace
}  // namespace md::test
