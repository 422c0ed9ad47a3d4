// The run's item buttons: what a press spends, when it is refused, and the
// tutorial's end through the head-start button.
#include "store/button_item_buy.h"

#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// Starts each test from a run that accepts presses: in play, with the tutorial off and
// allowUseHoverbike set. The guide panel and the button container are published through Modules.
struct ItemButtons : SaveFixture {
  ItemButtons() {
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "NO";
    Modules::allowUseHoverbike = true;
    guide = engine.CreateObject("PanelGameGuide");
    text = engine.CreateObject("TextGuide", guide)->AddComponent<UiText>();
    icon = engine.CreateObject("IconItemBuy", guide)->AddComponent<UiPicture>();
    Modules::panelGameGuide = guide;
    parent = engine.CreateObject("ContainButtonBuy");
    Modules::containButtonBuy = parent;
  }
  // Modules is static and outlives the engine's objects, so the references are cleared here before
  // they can dangle into the next test.
  ~ItemButtons() override {
    Modules::statusGame = StatusGame::menu;
    Modules::allowUseHoverbike = true;
    Modules::panelGameGuide = nullptr;
    Modules::containButtonBuy = nullptr;
  }
  ButtonItemBuy* Make(const char* code) {
    GameObject* b = engine.CreateObject(code, parent);
    auto* item = b->AddComponent<ButtonItemBuy>();
    item->codeItem = code;
    engine.CreateObject("Number", b)->AddComponent<UiText>();
    return item;
  }
  static std::string Number(ButtonItemBuy* b) {
    return Modules::GetChildObject(&b->Object(), "Number")->GetComponent<UiText>()->text;
  }
  // The product is cut to whole frames: 0.5 s runs 30 frames and 1.1 s runs 66.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.RunFrameSeconds(1 / 60.0);
  }

  GameObject *guide = nullptr, *parent = nullptr;
  UiText* text = nullptr;
  UiPicture* icon = nullptr;
};

TEST_F(ItemButtons, APressSpendsOneUnlessTheRunRefusesIt) {
  struct Case {
    const char* what;
    const char* code;
    StatusGame status;
    const char* tutorial;
    int step;
    bool allowed;
    int stockAfter;  // from 2
  };
  // A head start is refused by the allowed flag, by a run that is over and by a tutorial at step
  // 3. At step 5 the tutorial accepts one, as the last test shows, yet still refuses a score
  // booster.
  const Case cases[] = {
      {"a head start in play", "headStart", StatusGame::play, "NO", 0, true, 1},
      {"a head start under a roof", "headStart", StatusGame::play, "NO", 0, false, 2},
      {"a head start after a crash", "headStart", StatusGame::over, "NO", 0, true, 2},
      {"a head start before the tutorial asks for it", "headStart", StatusGame::play, "YES", 3,
       true, 2},
      {"a score booster in play", "scoreBooster", StatusGame::play, "NO", 0, true, 1},
      {"a score booster during the tutorial", "scoreBooster", StatusGame::play, "YES", 5, true, 2},
  };
  for (const Case& c : cases) {
    Modules::totalHeadStart = Modules::totalScoreBooster = 2;
    Modules::statusGame = c.status;
    Modules::gameGuide = c.tutorial;
    Modules::stepGuide = c.step;
    Modules::allowUseHoverbike = c.allowed;
    ButtonItemBuy* b = Make(c.code);
    b->ClickButton();
    const int stock =
        std::string(c.code) == "headStart" ? Modules::totalHeadStart : Modules::totalScoreBooster;
    EXPECT_EQ(stock, c.stockAfter) << c.what;
    // The number label is compared only after a purchase, since a refused press need not have
    // written it.
    if (stock != 2) {
      EXPECT_EQ(Number(b), std::to_string(stock)) << c.what;
    }
  }
  // What is spent is saved.
  Reopen();
  // The fifth row saved a score booster stock of 1. The sixth set it back to 2 in memory only and
  // was refused, so reading 1 proves that the file holds the purchase and not the later value.
  EXPECT_EQ(SaveLoadData::LoadData("SaveScoreBooster", true), "1");
}

TEST_F(ItemButtons, TheLastOneClosesItsButtonAndTheOthersDropIntoItsPlace) {
  Modules::totalScoreBooster = 1;
  Modules::totalHeadStart = 3;
  ButtonItemBuy* head = Make("headStart");
  ButtonItemBuy* booster = Make("scoreBooster");
  booster->Object().AddComponent<UiDialog>();
  booster->ClickButton();
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_EQ(Number(booster), "0");
  // Half a second leaves time for the closing to finish; the other button still has stock and must
  // stay.
  Seconds(0.5f);
  EXPECT_FALSE(booster->Object().ActiveSelf()) << "closed";
  EXPECT_TRUE(head->Object().ActiveSelf());
}

// Step 5 is where the tutorial waits for the head start, so this press does two things: it spends
// one, from 3 to 2, and it moves the step to 6 and turns the tutorial off.
TEST_F(ItemButtons, TheHeadStartAtItsLessonEndsTheTutorial) {
  Modules::totalHeadStart = 3;
  Modules::gameGuide = "YES";
  Modules::stepGuide = 5;
  icon->SetEnabled(true);
  guide->SetActive(true);
  ButtonItemBuy* b = Make("headStart");
  b->ClickButton();
  EXPECT_EQ(Modules::stepGuide, 6);
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_EQ(text->text, AllLanguages::playBeginMove[Modules::indexLanguage]);
  EXPECT_FALSE(icon->Enabled());
  EXPECT_EQ(Modules::totalHeadStart, 2) << "the lesson's head start is a real one";
  EXPECT_TRUE(guide->ActiveSelf()) << "the praise stays a second";
  Seconds(1.1f);
  EXPECT_FALSE(guide->ActiveSelf());
  Reopen();
  EXPECT_EQ(SaveLoadData::LoadData("SaveGameGuide", true), "NO");
}

}  // namespace
}  // namespace md::test
