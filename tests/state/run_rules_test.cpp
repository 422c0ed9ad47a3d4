// The rules of a run: revive prices and refusals, the routing after a run
// with the coins banked once, the first-run bonus, power-up durations, the
// saved track point, the hoverbike lock and the countdown panels' slots.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/game_object.h"
#include "state/item_panel.h"
#include "state/modules.h"
#include "state/result_page.h"
#include "state/run_rules_math.h"
#include "state/runner_control.h"
#include "state/track_point_source.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// A result page that counts its starts.
class FakePage : public Component, public ResultPage {
  MD_COMPONENT(FakePage)
 public:
  // A count, unlike a flag, also shows a page that was started twice for one run.
  void CallStart() override { ++starts; }
  int starts = 0;
};

// Joins the calls into one string, so a single comparison checks which calls were made, how often
// and in what order.
class FakeRunner : public Component, public RunnerControl {
  MD_COMPONENT(FakeRunner)
 public:
  void ResetItemUse() override { calls += "items;"; }
  void ReStart() override { calls += "restart;"; }
  void ClearTrackAround() override { calls += "clear;"; }
  void SetStatusRun() override { calls += "run;"; }
  std::string calls;
};

class FakeTrack : public Component, public TrackPointSource {
  MD_COMPONENT(FakeTrack)
 public:
  Vec4 GetPointRunTerrain() override { return point; }
  const std::string& CodeListNow() const override { return codes; }
  // As UpdateIndexRunTerrain uses it, the four parts are the terrain type, the index, the position
  // on the track and the hero's own value; a negative index means there is no point to save.
  Vec4 point;
  std::string codes;
};

class FakeButton : public Component, public ItemButtonCode {
  MD_COMPONENT(FakeButton)
 public:
  const std::string& ButtonCode() const override { return code; }
  std::string code;
};

struct RunRules : SaveFixture {
  RunRules() {
    Launch();  // the device's key is in force from here on, as in the game
    // Each test starts as if a run had just crashed and was not yet banked, the same pair of
    // values that Crash sets.
    Modules::statusGame = StatusGame::over;
    Modules::showScorePlay = false;
    Modules::timeSaveMe = 0;
    Modules::coinPlayer = 0;
    Modules::scorePlayer = 0;
    Modules::totalMysteryBox = 0;
    Modules::reportBonusCoins = 0;
  }
  ~RunRules() override {
    // These references are static and would otherwise carry objects made by one test into the
    // next.
    for (ObjectRef* ref : {&Modules::containMainGame, &Modules::containHighScore, &Modules::containOpenBox,
                           &Modules::containAchievement, &Modules::mainCharacter, &Modules::containButtonBuy,
                           &Modules::bonusFirstBox})
      *ref = nullptr;
    Modules::statusGame = StatusGame::menu;
    Modules::showScorePlay = false;
    Modules::timeSaveMe = 0;
    Modules::coinPlayer = 0;
    Modules::scorePlayer = 0;
    Modules::totalMysteryBox = 0;
    Modules::allowUseHoverbike = true;
  }

  // A result page's container with its "MainCamera" child.
  FakePage* Page(ObjectRef& container, const char* name) {
    // The container parameter refers to a member of Modules, so assigning to it is what registers
    // the page. The fake goes on the child, and the caller keeps it to count the starts.
    GameObject* c = engine.CreateObject(name);
    container = c;
    return engine.CreateObject("MainCamera", c)->AddComponent<FakePage>();
  }
  // A successful revive leaves the status at play, so this has to run before another revive can be
  // accepted.
  void Crash() {
    Modules::statusGame = StatusGame::over;
    Modules::showScorePlay = false;
  }
};

TEST_F(RunRules, RevivesCostOneTwoFourEightKeysAndRefuseWhatCannotBePaid) {
  // Seven keys pay for exactly three revives, 1 + 2 + 4, leaving 6, 4 and 0. The fourth, at 8,
  // then finds nothing to pay with.
  Modules::totalKey = 7;
  FakeRunner* runner = engine.CreateObject("Runner")->AddComponent<FakeRunner>();
  Modules::mainCharacter = &runner->Object();
  for (int expectedKeys : {6, 4, 0}) {
    Crash();
    ASSERT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, expectedKeys);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
  }
  // The order matters as well as the calls: items are reset, the runner restarts, the track around
  // it is cleared, and then it is set running, once per paid revive.
  EXPECT_EQ(runner->calls, "items;restart;clear;run;items;restart;clear;run;items;restart;clear;run;");
  Crash();
  EXPECT_FALSE(Modules::HandleReborn()) << "the fourth costs 8";
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  // The refused attempt is not counted. The count stays at 3, for which RevivePrice gives 8.
  EXPECT_EQ(Modules::timeSaveMe, 3);
  Launch();
  EXPECT_EQ(Modules::totalKey, 0) << "the price was saved";
  // The next run starts at one key again.
  Modules::ResetGame();
  // ResetGame puts the revive count back to 0, and 1 << 0 is 1.
  EXPECT_EQ(RevivePrice(Modules::timeSaveMe), 1);
}

TEST_F(RunRules, ASecondReviveForTheSameCrashPaysNothing) {
  // Five keys leave 4 after the first revive, enough for the next price of 2, so the refusals
  // below come from the state of the run and not from a lack of keys.
  Modules::totalKey = 5;
  ASSERT_TRUE(Modules::HandleReborn());
  EXPECT_FALSE(Modules::HandleReborn()) << "the run is in play again";
  EXPECT_EQ(Modules::totalKey, 4);
  Crash();
  Modules::HandleGameOver();
  EXPECT_FALSE(Modules::HandleReborn()) << "the run has been banked";
  EXPECT_EQ(Modules::totalKey, 4);
}

TEST_F(RunRules, TheEndOfARunOpensOnePageAndBanksTheCoinsOnce) {
  // The rows show the precedence: a new record opens the high score page even with boxes waiting,
  // boxes come next, and the achievement page opens when there is neither.
  struct Case {
    float score;
    int boxes;
    int highScore, openBox, achievement;
  };
  // The best score is 100 on a fresh install; equal is not a record.
  for (const Case& c : {Case{150, 2, 1, 0, 0}, Case{100, 1, 0, 1, 0}, Case{40, 0, 0, 0, 1}}) {
    SCOPED_TRACE(c.score);
    Launch();
    // The pass before saved 30 coins, which Launch loads again, so the coins start over here and
    // the best score is set back to 100 for each row.
    Modules::totalCoin = 0;
    Modules::totalScore = 100;
    GameObject* main = engine.CreateObject("Main");
    Modules::containMainGame = main;
    FakePage* high = Page(Modules::containHighScore, "High");
    FakePage* box = Page(Modules::containOpenBox, "Box");
    FakePage* boards = Page(Modules::containAchievement, "Boards");
    Crash();
    Modules::scorePlayer = c.score;
    Modules::totalMysteryBox = c.boxes;
    Modules::coinPlayer = 30;
    Modules::HandleGameOver();
    // The repeated call must neither add the 30 coins again nor start a page a second time.
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 30);
    EXPECT_EQ(high->starts, c.highScore);
    EXPECT_EQ(box->starts, c.openBox);
    EXPECT_EQ(boards->starts, c.achievement);
    EXPECT_FALSE(main->ActiveSelf());
    EXPECT_FLOAT_EQ(Modules::totalScore, std::max(c.score, 100.0f));
    Launch();
    EXPECT_EQ(Modules::totalCoin, 30) << "saved";
  }
}

TEST_F(RunRules, TheFirstRunBonusIsPaidOnce) {
  Modules::bonusFirst = 0;
  Modules::ShowBonusFirst();
  EXPECT_EQ(Modules::totalCoin, 5000);
  EXPECT_EQ(Modules::bonusFirst, 1);
  // Counting instead of searching also catches a second "002" in the list; the same check follows
  // the relaunch.
  EXPECT_EQ(std::count(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"), 1);
  EXPECT_EQ(Modules::reportBonusCoins, 5000);
  // Loads from the store, so the coins, the flag and the unlocked board must all have been saved
  // by ShowBonusFirst itself.
  Launch();
  EXPECT_EQ(Modules::totalCoin, 5000);
  EXPECT_EQ(Modules::bonusFirst, 1) << "the next crash offers no bonus";
  EXPECT_EQ(std::count(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"), 1);
}

TEST_F(RunRules, PowerUpsLastLongerWithEveryUpgradeLevel) {
  struct Case {
    TypeItems kind;
    int* level;
    int value;
    RangeF expected;
  };
  // Five kinds fit 5 + 3 * level to 10 + 3 * level: the magnet at level 4 gives 17 to 22. The
  // hoverboard fits 10 + 3 * level to 12 + 3 * level, and coin, the last row, follows the
  // hoverboard's level and range: level 1 gives 13 to 15.
  const Case cases[] = {
      {TypeItems::magnet, &Modules::levelUpgradeMagnet, 4, {17, 22}},
      {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 0, {10, 12}},
      {TypeItems::sneaker, &Modules::levelUpgradePower, 1, {8, 13}},
      {TypeItems::jetpack, &Modules::levelUpgradeRocket, 2, {11, 16}},
      {TypeItems::xpoint, &Modules::levelUpgradeXPoint, 10, {35, 40}},
      {TypeItems::hoverbike, &Modules::levelUpgradeCable, 3, {14, 19}},
      {TypeItems::coin, &Modules::levelUpgradeSkis, 1, {13, 15}},
  };
  for (const Case& c : cases) {
    *c.level = c.value;
    RangeF got = Modules::GetTimeItemUse(c.kind);
    EXPECT_EQ(got, c.expected) << static_cast<int>(c.kind);
    *c.level = 0;
  }
}

TEST_F(RunRules, TheTrackPointIsSavedOnlyWhenTheTrackHasOne) {
  FakeTrack* track = engine.CreateObject("MainCamera")->AddComponent<FakeTrack>();
  // The second part, the index, is -1 here, so the 7 set below must survive and the code list must
  // stay empty.
  track->point = {1, -1, 30, 2};
  track->codes = "A;B";
  Modules::indexRunTerrain = 7;
  Modules::UpdateIndexRunTerrain();
  EXPECT_EQ(Modules::indexRunTerrain, 7);
  EXPECT_TRUE(Modules::listCodeTerrain.empty());
  // The parts land in four separate members: type 3, index 5 from 5.4, track position 12.5 and
  // hero value 1.5. They are read back after a relaunch.
  track->point = {3, 5.4f, 12.5f, 1.5f};
  Modules::UpdateIndexRunTerrain();
  Launch();
  EXPECT_EQ(Modules::indexTypeTerrain, 3);
  EXPECT_EQ(Modules::indexRunTerrain, 5);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 12.5f);
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 1.5f);
  EXPECT_EQ(Modules::listCodeTerrain, "A;B");
}

TEST_F(RunRules, TheHoverbikeLockFollowsThePermissionOnlyOnChange) {
  Modules::allowUseHoverbike = true;
  GameObject* buttons = engine.CreateObject("Buttons");
  Modules::containButtonBuy = buttons;
  // Builds a button with a lock and a mark inside it, and returns the mark. The mark starts
  // hidden, so when it shows, SetAllowHoverbike has done it.
  auto addButton = [&](const char* code) {
    GameObject* b = engine.CreateObject(code, buttons);
    b->AddComponent<FakeButton>()->code = code;
    GameObject* lock = engine.CreateObject("IconLock", b);
    GameObject* mark = engine.CreateObject("Mark", lock);
    mark->SetActive(false);
    return mark;
  };
  GameObject* headStart = addButton("headStart");
  GameObject* booster = addButton("scoreBooster");
  // A change from allowed to forbidden, which shows the mark of the headStart button and leaves
  // that of scoreBooster hidden.
  Modules::SetAllowHoverbike(false);
  EXPECT_TRUE(headStart->ActiveSelf());
  EXPECT_FALSE(booster->ActiveSelf());
  // Hidden by hand, so that an update made by the repeated call would be seen as the mark coming
  // back.
  headStart->SetActive(false);
  Modules::SetAllowHoverbike(false);
  EXPECT_FALSE(headStart->ActiveSelf()) << "no change, no update";
  Modules::SetAllowHoverbike(true);
  EXPECT_FALSE(headStart->ActiveSelf());
  EXPECT_TRUE(Modules::allowUseHoverbike);
}

TEST(RunRulesMath, RewardsAndPanelSlots) {
  struct Reward {
    int kind, value, paid;
  };
  // Kind 0 is rounded to hundreds with halves going to the even one, so 150 and 250 both pay 200
  // and 350 pays 400. It does not fall to zero: 50 pays 100. Kinds 1 and 4 are paid as they stand.
  for (const Reward& r : {Reward{0, 50, 100}, Reward{0, 149, 100}, Reward{0, 150, 200}, Reward{0, 250, 200},
                          Reward{0, 1049, 1000}, Reward{0, 350, 400}, Reward{1, 3, 3}, Reward{4, 5, 5}})
    EXPECT_EQ(RewardPaid(r.kind, r.value), r.paid) << r.kind << " " << r.value;
  struct Slot {
    std::vector<int> used;
    bool oddOnly;
    int slot;
  };
  // The lowest free slot is chosen, or the lowest free odd one: with 0, 1 and 3 used it is 2, and
  // with 1 and 3 used and odd slots required it is 5.
  const Slot slots[] = {
      {{}, false, 0}, {{}, true, 1}, {{0}, false, 1}, {{1}, true, 3}, {{0, 1, 3}, false, 2},
      {{1, 3}, true, 5}, {{2}, false, 0}, {{0, 1, 2, 3}, false, 4},
  };
  for (const Slot& s : slots) EXPECT_EQ(ChooseItemSlot(s.used, s.oddOnly), s.slot);
  for (int n : {0, 1, 2, 3}) EXPECT_EQ(RevivePrice(n), 1 << n);
}

TEST_F(RunRules, AnAdvertPaysOneKeyOrAFewBoardsUpToTheCap) {
  Modules::totalKey = 0;
  Modules::itemBonusViewAds = "Key";
  for (int i = 0; i < 20; ++i) Modules::RewardKeysSkis();
  EXPECT_EQ(Modules::totalKey, 20) << "one key each time";
  Modules::itemBonusViewAds = "Skis";
  Modules::totalSkis = 0;
  std::set<int> gains;
  // Each advert must add one or two boards. If both are equally likely, 40 draws miss one of them
  // with a chance of about 2e-12.
  for (int i = 0; i < 40; ++i) {
    const int before = Modules::totalSkis;
    Modules::RewardKeysSkis();
    gains.insert(Modules::totalSkis - before);
  }
  EXPECT_EQ(gains, (std::set<int>{1, 2}));
  Modules::totalSkis = Modules::maxHoverboard;
  Modules::RewardKeysSkis();
  EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
  // An item that is neither keys nor boards must leave both counts as they were, which is checked
  // after the relaunch.
  Modules::itemBonusViewAds = "DoubleCoins";
  Modules::RewardKeysSkis();
  Launch();
  EXPECT_EQ(Modules::totalKey, 20);
  EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
}

TEST_F(RunRules, AdvertCountAlternatesWithEveryEndedRun) {
  // The value flips between 0 and 1 on each call, so four calls from 0 give 1, 0, 1, 0.
  Modules::runTimeShowInterstitial = 0;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    Modules::CheckShowAds();
    seen.push_back(Modules::runTimeShowInterstitial);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0}));
}

}  // namespace
}  // namespace md::test
