#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "platform/adverts/adverts.h"
#include "platform/ui/ui_picture.h"
#include "store/cooldown_reward.h"
#include "tests/store/store_fixture.h"

namespace md::test {
namespace {

// Both free-reward dialogs on a clock the test sets, with the stand-in
// adverts delivering outcomes at frame starts.
struct Cooldowns : StoreFixture {
  struct Dialog {
    CooldownReward* reward = nullptr;
    UiPicture* bar = nullptr;
    UiText* status = nullptr;
    GameObject* box = nullptr;
  };

  Cooldowns() {
    engine.AddSystem(&ads);
    engine.SetService<Adverts>(&ads);
    key = Build<CooldownKey>("GetKeysBox");
    skis = Build<CooldownSkis>("GetSkisBox");
  }

  template <class T>
  Dialog Build(const char* name) {
    Dialog d;
    d.box = Make(name);
    d.bar = engine.CreateObject("Bar", d.box)->AddComponent<UiPicture>();
    d.status = Label("Status", d.box);
    auto* c = d.box->AddComponent<T>();
    c->runProgress = ObjectRef(&d.bar->Object());
    c->textStatus = ObjectRef(&d.status->Object());
    c->messageBox = ObjectRef(d.box);
    d.box->SetActive(true);
    d.reward = c;
    return d;
  }

  // The stored moment of both dialogs is `today`; the clock then moves on.
  void StampBoth() {
    Modules::SaveNewDateTime("GetKey");
    Modules::SaveNewDateTime("GetSkis");
  }
  void Advance(int seconds, int ms = 0) {
    LocalDateTime t = FromSecondsSinceEpoch(SecondsSinceEpoch(base) + seconds);
    t.millisecond = ms;
    today = t;
  }
  // Frames until the stand-in video has run out (about five seconds).
  void WatchToTheEnd() { Frames(60 * 6); }

  StandInAdverts ads;
  Dialog key, skis;
  LocalDateTime base = today;
};

TEST_F(Cooldowns, BarFillsWithTheWaitAndIsReadyAtFifteenSeconds) {
  StampBoth();
  Advance(7, 500);
  key.reward->ShowMessageBox();
  EXPECT_FLOAT_EQ(key.bar->fillAmount, 0.5f);
  EXPECT_EQ(key.status->text, AllLanguages::menuPleaseWait[0]);
  EXPECT_FALSE(key.reward->allowClick);
  Advance(15);
  key.reward->UpdateTime();
  EXPECT_FLOAT_EQ(key.bar->fillAmount, 1);
  EXPECT_EQ(key.status->text, AllLanguages::menuClickView[0]);
  EXPECT_TRUE(key.reward->allowClick);
}

TEST_F(Cooldowns, ClockSetBackRestartsTheWaitAndKeepsTheStock) {
  StampBoth();
  Modules::totalKey = 4;
  Modules::totalSkis = 6;
  Advance(-60);
  key.reward->ShowMessageBox();
  EXPECT_EQ(Modules::totalKey, 4);
  EXPECT_EQ(Modules::totalSkis, 6);
  EXPECT_FALSE(key.reward->IsCallPending("UpdateTime"));
  Frames(2);
  EXPECT_FALSE(key.box->ActiveSelf());  // closed
  // The wait now runs from the earlier clock.
  Advance(-60 + 15);
  key.reward->UpdateTime();
  EXPECT_TRUE(key.reward->allowClick);
}

TEST_F(Cooldowns, ACompletedVideoPaysOnlyTheDialogThatAskedAndOnlyOnce) {
  StampBoth();
  Advance(20);
  key.reward->ShowMessageBox();
  skis.reward->ShowMessageBox();
  const int keys = Modules::totalKey, boards = Modules::totalSkis;

  key.reward->ButtonViewAdsClick();
  key.reward->ButtonViewAdsClick();  // the second press finds allowClick cleared
  EXPECT_EQ(ads.RewardedRequests(), 1);
  // Another page names another reward while the video plays (the leaderboard's
  // double coins, the other dialog): the keys dialog still pays keys.
  Modules::itemBonusViewAds = "DoubleCoins";
  WatchToTheEnd();
  EXPECT_EQ(Modules::totalKey, keys + 1);
  EXPECT_EQ(Modules::totalSkis, boards);
  Relaunch();
  EXPECT_EQ(Modules::totalKey, keys + 1);
}

TEST_F(Cooldowns, ASkippedVideoPaysNothingAndTheWaitHasRestarted) {
  StampBoth();
  Advance(20);
  skis.reward->ShowMessageBox();
  const int boards = Modules::totalSkis;
  skis.reward->ButtonViewAdsClick();
  Frames(2);
  ASSERT_TRUE(ads.Showing());
  ads.Skip();
  WatchToTheEnd();
  EXPECT_EQ(Modules::totalSkis, boards);
  skis.reward->UpdateTime();
  EXPECT_FALSE(skis.reward->allowClick);
}

TEST_F(Cooldowns, HoverboardsNeverPassTheCap) {
  StampBoth();
  Advance(20);
  Modules::totalSkis = Modules::maxHoverboard;
  skis.reward->ShowMessageBox();
  skis.reward->ButtonViewAdsClick();
  WatchToTheEnd();
  EXPECT_EQ(ads.RewardedCompleted(), 1);
  EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
}

TEST_F(Cooldowns, AMissingOrImpossibleMomentIsStoredAfresh) {
  SaveLoadData::SaveInt("GetKeyMonth", 13);
  Advance(30);
  EXPECT_DOUBLE_EQ(key.reward->ElapsedSeconds(), 0);
  prefs->DeleteKey("GetSkisSecond");
  EXPECT_DOUBLE_EQ(skis.reward->ElapsedSeconds(), 0);
  Advance(45);
  EXPECT_DOUBLE_EQ(skis.reward->ElapsedSeconds(), 15);
}

}  // namespace
}  // namespace md::test
