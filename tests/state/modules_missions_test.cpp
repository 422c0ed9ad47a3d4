// The mission and challenge counters of a run and their HUD panels.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/mission_counters.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// ResetMissions reads the third to sixth fields as the item kind (2), the count to reach (10), the
// reward kind (1) and the reward amount (3).
constexpr const char* kMission = "20240617;m01;2;10;1;3";
// Here the third field is the word to spell, the fourth the reward kind and the fifth a low,high
// pair from which the reward amount is drawn.
constexpr const char* kChallenge = "20240617;c01;METRO;0;300,800";

struct ModulesMissionsTest : SaveFixture {
  ModulesMissionsTest() {
    // Four kinds, indices 0 to 3, so kind 2 of kMission is in the list while the kind 7 used among
    // the broken records is past its end.
    Modules::listMissions.assign(4, {});
    MissionCounters::Reset();
  }
  // Modules keeps this state in static members that outlive the fixture, so the lists and panel
  // references are cleared for the next test.
  ~ModulesMissionsTest() override {
    Modules::listMissions.clear();
    Modules::listTextRequire.clear();
    Modules::listTextColect.clear();
    Modules::panelMissions = nullptr;
    Modules::panelChallenge = nullptr;
    MissionCounters::Reset();
  }
  GameObject* Child(GameObject* parent, const char* name) {
    return engine.CreateObject(name, parent);
  }
};

TEST_F(ModulesMissionsTest, ARunStartsFromTheRecordAndCountsFromZero) {
  Modules::dataMissionsUse = kMission;
  Modules::runItemMissions = 9;  // nine of ten in the last run: kept by nothing
  Modules::ResetMissions();
  EXPECT_EQ(Modules::indexItemMissions, 2);
  EXPECT_EQ(Modules::totalItemMissions, 10);
  EXPECT_EQ(Modules::indexBonusMissions, 1);
  EXPECT_EQ(Modules::totalBonusMissions, 3);
  EXPECT_EQ(Modules::runItemMissions, 0);

  // With an empty record the reset must leave the run's count alone: the 4 would turn into 0 if
  // the count were cleared unconditionally.
  Modules::dataMissionsUse.clear();
  Modules::runItemMissions = 4;
  Modules::ResetMissions();
  EXPECT_EQ(Modules::runItemMissions, 4) << "no mission: nothing to reset";
}

TEST_F(ModulesMissionsTest, ASavedRecordThatBreaksTheRulesIsDroppedAndTheDropSaved) {
  // Each row breaks both records at once, so one pass covers both resets. The last row is about
  // missing fields: the mission has no separators at all and the challenge stops before its range.
  const struct {
    const char* mission;
    const char* challenge;
  } cases[] = {
      {"20240617;m01;7;10;1;3", "20240617;c01;;0;300,800"},       // kind beyond the list; no word
      {"20240617;m01;2;0;1;3", "20240617;c01;METRO;0;800,300"},   // count 0; range backwards
      {"20240617;m01;2;10;9;3", "20240617;c01;METRO;7;300,800"},  // reward kinds above 4
      {"garbage", "20240617;c01;METRO;0"},
  };
  for (const auto& c : cases) {
    Modules::dataMissionsUse = c.mission;
    Modules::dataChallengeUse = c.challenge;
    Modules::ResetMissions();
    Modules::ResetChallenge();
    EXPECT_EQ(Modules::dataMissionsUse, "") << c.mission;
    EXPECT_EQ(Modules::dataChallengeUse, "") << c.challenge;
    EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "") << c.mission;
  }
}

TEST_F(ModulesMissionsTest, TheWordSplitsByLetterAndTheRewardIsDrawnBelowTheHighEnd) {
  const struct {
    const char* record;
    // Counted in letters, not bytes: the Cyrillic word has 5 letters in 10 bytes, and the last
    // word 3 letters in 4 bytes.
    size_t letters;
    // The record's upper bound is left out of the draw, so 10,20 gives 10 to 19 and 1,2 gives just
    // 1. Equal bounds, as in 5,5, give that one value.
    int low, high;  // the draws seen must lie in [low, high]
    bool bothEnds;  // and over enough draws reach both
  } cases[] = {
      {"20240617;c01;METRO;1;10,20", 5, 10, 19, true},
      {"20240617;c01;\xD0\x9C\xD0\x95\xD0\xA2\xD0\xA0\xD0\x9E;1;5,5", 5, 5, 5, true},
      {"20240617;c01;\xC3\x87"
       "AY;0;1,2",
       3, 1, 1, true},
  };
  for (const auto& c : cases) {
    Modules::dataChallengeUse = c.record;
    std::set<int> seen;
    // If the ten values 10 to 19 are equally likely, one given end stays unseen through 400 draws
    // with a chance of 0.9^400, about 5e-19, so the check on both ends does not fail by bad luck.
    for (int i = 0; i < 400; ++i) {
      // A collected letter is planted before each reset, so the empty list checked below has to be
      // the work of ResetChallenge.
      Modules::listTextColect = {"M"};
      Modules::ResetChallenge();
      seen.insert(Modules::totalBonusChallenge);
    }
    EXPECT_EQ(Modules::listTextRequire.size(), c.letters) << c.record;
    EXPECT_TRUE(Modules::listTextColect.empty()) << "letters never carry over a run";
    EXPECT_GE(*seen.begin(), c.low) << c.record;
    EXPECT_LE(*seen.rbegin(), c.high) << c.record;
    if (c.bothEnds) {
      EXPECT_EQ(*seen.begin(), c.low) << c.record;
      EXPECT_EQ(*seen.rbegin(), c.high) << c.record;
    }
  }
  // The literal is split because a hex escape takes in all hex digits that follow it, and the A of
  // "AY" is one.
  Modules::dataChallengeUse =
      "20240617;c01;\xC3\x87"
      "AY;0;1,2";
  Modules::ResetChallenge();
  // The first element holds both bytes of the letter; a split by bytes would leave half of it
  // here.
  EXPECT_EQ(Modules::listTextRequire[0], "\xC3\x87");
  EXPECT_EQ(Modules::indexBonusChallenge, 0);
}

TEST_F(ModulesMissionsTest, TheMissionPanelShowsTheKindsIconAndTheRunsCount) {
  GameObject* panel = engine.CreateObject("PanelMissions");
  auto* icon = Child(panel, "IconMissions")->AddComponent<UiPicture>();
  // The text sits on an object inside another of the same name, so the update has to reach the
  // inner one.
  auto* count = Child(Child(panel, "TextMissions"), "TextMissions")->AddComponent<UiText>();
  Modules::panelMissions = panel;
  auto sprite = std::make_shared<Sprite>();
  // Just entry 2 gets this sprite, so finding it on the icon shows that the record's kind chose
  // the entry.
  Modules::listMissions[2].icon = sprite;
  Modules::dataMissionsUse = kMission;
  Modules::ResetMissions();
  // Set after ResetMissions, which puts the count back to 0; set before it, the panel would read
  // 0/10.
  Modules::runItemMissions = 3;
  Modules::UpdateValueMissions();
  EXPECT_EQ(count->GetText(), "3/10");
  EXPECT_EQ(icon->GetSprite(), sprite);
}

TEST_F(ModulesMissionsTest, TheChallengePanelShowsOneElementPerLetterTheCollectedOnesYellow) {
  GameObject* panel = engine.CreateObject("PanelChallenge");
  GameObject* content = Child(panel, "Content");
  Child(content, "Text")->AddComponent<UiText>();
  Modules::panelChallenge = panel;
  Modules::dataChallengeUse = kChallenge;
  Modules::ResetChallenge();
  // Filled after ResetChallenge, because that call empties the collected letters.
  Modules::listTextColect = {"M", "E"};
  // Twice in a row, and again after the frame has removed the old copies.
  Modules::UpdateValueChallenge();
  Modules::UpdateValueChallenge();
  engine.RunFrame(100);
  Modules::UpdateValueChallenge();
  std::vector<UiText*> shown;
  // Inactive children are left out. Copies from the earlier updates that were still showing would
  // push the number above five.
  for (GameObject* child : content->Children())
    if (child->ActiveSelf()) shown.push_back(child->GetComponent<UiText>());
  ASSERT_EQ(shown.size(), 5u);
  const Color yellow = Color::FromBytes(255, 235, 4, 255);
  const Color blue = Color::FromBytes(0, 40, 70, 255);
  std::string word;
  for (size_t i = 0; i < shown.size(); ++i) {
    word += shown[i]->GetText();
    // The collected M and E are the first two letters of the word, so positions 0 and 1 are yellow
    // and the rest blue. The two colours differ in both red and blue, the channels compared.
    const Color want = i < 2 ? yellow : blue;
    EXPECT_EQ(shown[i]->color.r, want.r) << i;
    EXPECT_EQ(shown[i]->color.b, want.b) << i;
  }
  EXPECT_EQ(word, "METRO");
}

TEST_F(ModulesMissionsTest, ACompletedRecordBecomesTodaysOldOneAndItsPanelHides) {
  Launch();  // the device's key in force, as in the game
  // Assigned again after Launch, so that four kinds are in place whatever the launch did to the
  // list.
  Modules::listMissions.assign(4, {});
  GameObject* missions = engine.CreateObject("PanelMissions");
  GameObject* challenge = engine.CreateObject("PanelChallenge");
  Modules::panelMissions = missions;
  Modules::panelChallenge = challenge;
  Modules::dataMissionsUse = kMission;
  Modules::dataChallengeUse = kChallenge;
  // Both flags are raised first, so that finding them down afterwards is the effect of the two
  // Complete calls.
  Modules::newMissions = Modules::newChallenge = true;
  Modules::CompleteMissions();
  Modules::CompleteChallenge();
  EXPECT_EQ(Modules::dataMissionsOld, kMission);
  EXPECT_EQ(Modules::dataChallengeOld, kChallenge);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_FALSE(Modules::newMissions || Modules::newChallenge);
  EXPECT_FALSE(missions->ActiveSelf() || challenge->ActiveSelf());
  EXPECT_EQ(MissionCounters::missionsCompleted, 1);
  EXPECT_EQ(MissionCounters::challengesCompleted, 1);
  Launch();  // survives a restart
  EXPECT_EQ(Modules::dataMissionsOld, kMission);
  EXPECT_EQ(Modules::dataMissionsUse, "");
}

}  // namespace
}  // namespace md::test
