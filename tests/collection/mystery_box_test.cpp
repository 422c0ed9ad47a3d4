// The mystery box: its prize table and coin rounding, the stocks' caps, and
// the page opening the boxes one by one and leaving for the page that sent
// the player.
#include <gtest/gtest.h>

#include "collection/mystery_box_prizes.h"
#include "collection/page_open_mystery_box.h"
#include "platform/input/input.h"
#include "platform/ui/ui_text.h"
#include "state/result_page.h"
#include "tests/support/save_fixture.h"
#include "world/item_bonus_information.h"

namespace md::test {
namespace {

// Tests the first and last draw of each range, where a wrong comparison would show. The ranges
// hold 40, 20, 15, 15 and 10 of the 100 draws from 0 to 99.
TEST(MysteryPrizeTable, DrawBoundaries) {
  const struct {
    int draw;
    MysteryPrize prize;
  } cases[] = {{0, MysteryPrize::kCoins},          {39, MysteryPrize::kCoins},
               {40, MysteryPrize::kKeys},          {59, MysteryPrize::kKeys},
               {60, MysteryPrize::kHoverboards},   {74, MysteryPrize::kHoverboards},
               {75, MysteryPrize::kHeadStarts},    {89, MysteryPrize::kHeadStarts},
               {90, MysteryPrize::kScoreBoosters}, {99, MysteryPrize::kScoreBoosters}};
  for (const auto& c : cases) EXPECT_EQ(PrizeForDraw(c.draw), c.prize) << c.draw;
}

// Exact halves go to the even hundred: 150 is 1.5 hundreds and pays 200, 250 is 2.5 and also pays
// 200, while 350 pays 400 and 1250 pays 1200. One coin more, 251, rounds up to 300. A draw of 40
// would round to 0, so the minimum of 100 applies.
TEST(MysteryPrizeTable, CoinsAreAtLeastAHundredRoundedToHundredsHalfToEven) {
  const struct {
    int drawn, paid;
  } cases[] = {{40, 100},  {100, 100}, {149, 100}, {150, 200},   {250, 200},
               {251, 300}, {350, 400}, {351, 400}, {1249, 1200}, {1250, 1200}};
  for (const auto& c : cases) EXPECT_EQ(RoundCoinPrize(c.drawn), c.paid) << c.drawn;
}

// Coins and keys are named as packages with a plain number, while a head start gets "3x" in front.
TEST(MysteryPrizeTable, TitleMarksTheItemStocks) {
  EXPECT_EQ(PrizeTitle(MysteryPrize::kCoins, 500, "COIN PACKAGE"), "500 COIN PACKAGE");
  EXPECT_EQ(PrizeTitle(MysteryPrize::kKeys, 2, "KEY PACKAGE"), "2 KEY PACKAGE");
  EXPECT_EQ(PrizeTitle(MysteryPrize::kHeadStarts, 3, "HEADSTART"), "3x HEADSTART");
}

struct MysteryBox : SaveFixture {
  MysteryBox() {
    Launch();  // the device's save key is in force from here on, as in the game
    // Registered twice on purpose: as a service so that components can find it, and as a system so
    // that the engine updates it with the frames.
    engine.SetService<Input>(&input);
    engine.AddSystem(&input);
    Modules::indexLanguage = 0;
    MysteryBoxPaid::coins = 0;
  }
  // The references and the page name are statics, so they are reset here; otherwise the next test
  // would begin with this engine's objects and return page.
  ~MysteryBox() override {
    for (ObjectRef* ref :
         {&Modules::containOpenBox, &Modules::containAchievement, &Modules::containShopItem})
      *ref = ObjectRef();
    Modules::totalMysteryBox = 0;
    Modules::nextPageOpenBox = "ShowAchievement";
  }
  // Turns seconds into whole frames at 60 a second, rounded to the nearest: 0.4 s is 24 frames and
  // 1.0 / 30 is 2.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.RunFrame(100);
  }
  Input input;
};

// Starts each item stock just below its cap so that the prize overshoots: 9 + 3 is cut to 10, 6 +
// 5 to 7, and 9998 + 4 to 9999. Keys simply add up, 2 + 3 = 5.
TEST_F(MysteryBox, ItemStocksAreCutToTheirCapsAndEveryPrizeIsSaved) {
  Modules::totalHeadStart = 9;
  Modules::totalScoreBooster = 6;
  Modules::totalSkis = 9998;
  Modules::totalKey = 2;
  Modules::totalCoin = 50;
  // The return value is the size of the prize, 3, even though only one more head start fits in the
  // stock.
  EXPECT_EQ(PayPrize(MysteryPrize::kHeadStarts, 3), 3);
  EXPECT_EQ(Modules::totalHeadStart, 10);
  PayPrize(MysteryPrize::kScoreBoosters, 5);
  EXPECT_EQ(Modules::totalScoreBooster, 7);
  PayPrize(MysteryPrize::kHoverboards, 4);
  EXPECT_EQ(Modules::totalSkis, 9999);
  PayPrize(MysteryPrize::kKeys, 3);
  EXPECT_EQ(Modules::totalKey, 5);
  // The drawn 351 is rounded to 400 before it is paid, so 50 becomes 450, and the count of paid
  // coins also shows 400.
  EXPECT_EQ(PayPrize(MysteryPrize::kCoins, 351), 400);
  EXPECT_EQ(Modules::totalCoin, 450);
  EXPECT_EQ(MysteryBoxPaid::coins, 400);

  // The stocks must come back after a restart without the test asking for a save, so paying has to
  // save by itself.
  Launch();
  EXPECT_EQ(Modules::totalHeadStart, 10);
  EXPECT_EQ(Modules::totalScoreBooster, 7);
  EXPECT_EQ(Modules::totalSkis, 9999);
  EXPECT_EQ(Modules::totalKey, 5);
  EXPECT_EQ(Modules::totalCoin, 450);
}

// Takes the place of a destination page and counts its CallStart calls, which shows which page the
// box page went to and how often.
class FakePage : public Component, public ResultPage {
  MD_COMPONENT(FakePage)
 public:
  static void Describe(TypeBuilder<FakePage>&) {}
  void CallStart() override { ++starts; }
  int starts = 0;
};

// Builds the box page with four labels, one prize template for each kind and two destination
// pages. The order of the names below matters: Text and the tests reach the labels by index, 0 for
// the status up to 3 for the number of boxes.
struct BoxPage : MysteryBox {
  BoxPage() {
    GameObject* container = engine.CreateObject("OpenBox");
    Modules::containOpenBox = ObjectRef(container);
    page = engine.CreateObject("MainCamera", container)->AddComponent<PageOpenMysteryBox>();
    for (const char* name : {"Status", "Title", "Note", "Boxes"}) {
      GameObject* o = engine.CreateObject(name, container);
      o->AddComponent<UiText>();
      labels.push_back(o);
    }
    page->textStatus = ObjectRef(labels[0]);
    page->textTitleItem = ObjectRef(labels[1]);
    page->textNoteItem = ObjectRef(labels[2]);
    page->textBox = ObjectRef(labels[3]);
    // Every prize pays one of its kind (coins: raised to 100).
    for (int i = 0; i < kMysteryPrizeCount; ++i) {
      // Pushed in order of kind, so a template's place in the list and its indexInfo agree.
      GameObject* prize = engine.CreateTemplateObject("Prize", nullptr);
      prize->AddComponent<ItemBonusInformation>()->indexInfo = i;
      page->listItemBonus.push_back(ObjectRef(prize));
    }
    for (ObjectRef* field : {&Modules::containAchievement, &Modules::containShopItem}) {
      GameObject* next = engine.CreateObject("Next");
      *field = ObjectRef(next);
      auto* fake = engine.CreateObject("MainCamera", next)->AddComponent<FakePage>();
      (field == &Modules::containAchievement ? boards : shop) = fake;
      // Destinations start hidden, so one that is active at the end must have been opened by the
      // box page.
      next->SetActive(false);
    }
  }
  std::string Text(int i) const {
    return labels[static_cast<size_t>(i)]->GetComponent<UiText>()->text;
  }
  // The static counter keeps running from test to test, so only its growth since this fixture was
  // built is counted.
  int Opened() const { return MysteryBoxPaid::boxesOpened - openedBefore; }

  PageOpenMysteryBox* page = nullptr;
  std::vector<GameObject*> labels;
  FakePage* boards = nullptr;
  FakePage* shop = nullptr;
  int openedBefore = MysteryBoxPaid::boxesOpened;
};

// Follows the clock of one box: the prize appears half a second after the tap, and taps count
// again once a full second has passed. The checks stand at 0.4, 0.6 and 1.1 s, on either side of
// both limits.
TEST_F(BoxPage, OpensEachBoxOnceThenLeavesForTheSendingPage) {
  Modules::totalMysteryBox = 3;
  Modules::nextPageOpenBox = "ShowAchievement";
  page->CallStart();
  EXPECT_EQ(Text(0), "Tap to open!");
  EXPECT_EQ(Text(3), "3");
  for (int box = 1; box <= 3; ++box) {
    SCOPED_TRACE(box);
    page->TapScene();
    page->TapScene();  // during the opening: ignored
    Seconds(0.4);
    EXPECT_FALSE(page->openDone) << "the prize shows half a second after the tap";
    // The title stays hidden until the prize is out, so the player cannot read it early.
    EXPECT_FALSE(labels[1]->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(page->openDone);
    EXPECT_TRUE(labels[1]->ActiveSelf());
    EXPECT_EQ(Opened(), box);
    page->TapScene();  // still inside the second after the tap: ignored
    EXPECT_TRUE(page->openDone);
    Seconds(0.5);
    EXPECT_EQ(Modules::totalMysteryBox, 3 - box);
    EXPECT_EQ(Text(0), "Tap to continue");
    // This tap comes 1.1 s after the first, so it counts: it readies the next box, or leaves the
    // page after the third.
    page->TapScene();
    if (box < 3) {
      EXPECT_FALSE(page->openDone) << "the next box is ready";
      EXPECT_EQ(Text(3), std::to_string(3 - box));
    }
  }
  // Three boxes for twelve taps: the ignored ones opened nothing and used up no box.
  EXPECT_EQ(Opened(), 3);
  EXPECT_EQ(boards->starts, 1);
  EXPECT_TRUE(Modules::containAchievement.Get()->ActiveSelf());
  EXPECT_FALSE(Modules::containOpenBox.Get()->ActiveSelf());
  EXPECT_EQ(shop->starts, 0);
}

TEST_F(BoxPage, BackKeyIsATapAndTheShopGetsItsPlayerBack) {
  Modules::totalMysteryBox = 1;
  Modules::nextPageOpenBox = "ShopItems";
  page->CallStart();
  input.FeedKey(InputKey::kBack, true);
  // Past the full second, so the next press is no longer ignored.
  Seconds(1.1);
  EXPECT_TRUE(page->openDone);
  // The key is released first so that the feed after it is a new press and not the old one still
  // held.
  input.FeedKey(InputKey::kBack, false);
  input.FeedKey(InputKey::kBack, true);
  // Two frames are enough for the press to reach the page, which has no box left and so goes to
  // the shop.
  Seconds(1.0 / 30);
  EXPECT_EQ(shop->starts, 1);
  EXPECT_EQ(boards->starts, 0);
  EXPECT_FALSE(Modules::containOpenBox.Get()->ActiveSelf());
  EXPECT_EQ(Modules::totalMysteryBox, 0);
}

}  // namespace
}  // namespace md::test
