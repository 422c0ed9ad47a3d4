/*
 * Tests the shop from its purchase rules up to its buttons, rows and back key. BuySingleUse and
 * BuyUpgrade answer with a ShopResult, checking the coins first and the cap second; a purchase
 * changes coins and stock in Modules and saves them, which the tests confirm by relaunching over
 * the same file. The button tests check that the labels follow these results and that a refusal
 * goes away after about a second. Modules is shared state, so tests set the coins and levels they
 * depend on.
 */
#include <gtest/gtest.h>

#include "state/pending_box.h"
#include "localisation/all_languages.h"
#include "platform/input/input.h"
#include "state/main_page_control.h"
#include "state/result_page.h"
#include "store/page_shop_items.h"
#include "store/button_down_item.h"
#include "store/shop_rows.h"
#include "store/shop_rules.h"
#include "tests/store/store_fixture.h"

namespace md::test {
namespace {

using Shop = StoreFixture;

struct SingleUseCase {
  const char* name;
  int code;
  int coinsOverPrice;  // 0: exactly the price, -1: one short
  int stockUnderCap;   // 0: at the cap, 1: one below
  ShopResult result;
};

// The coin test comes first: one coin short is refused as such even at the cap.
const SingleUseCase kSingleUse[] = {
    {"hoverboard_bought", 2, 0, 1, ShopResult::kBought},
    {"hoverboard_short", 2, -1, 1, ShopResult::kNotEnoughCoin},
    {"hoverboard_full", 2, 0, 0, ShopResult::kMaxNumber},
    {"headStart_bought", 4, 0, 1, ShopResult::kBought},
    {"headStart_full", 4, 5, 0, ShopResult::kMaxNumber},
    {"headStart_shortAndFull", 4, -1, 0, ShopResult::kNotEnoughCoin},
    {"scoreBooster_bought", 5, 0, 1, ShopResult::kBought},
    {"scoreBooster_full", 5, 0, 0, ShopResult::kMaxNumber},
};

class SingleUse : public StoreFixture, public ::testing::WithParamInterface<SingleUseCase> {};

TEST_P(SingleUse, PaysOnceAndSavesCoinsWithTheStockOrNothing) {
  const SingleUseCase& c = GetParam();
  const int price = SingleUsePrice(c.code);
  ASSERT_GT(price, 0);
  int* stock = SingleUseStock(c.code);
  // Taken before the values are overwritten in memory below. After a refusal the relaunch must
  // bring these back, since the overwritten ones were never saved.
  const int savedCoins = Modules::totalCoin, savedStock = *stock;  // as the file holds them
  Modules::totalCoin = price + c.coinsOverPrice;
  *stock = SingleUseCap(c.code) - c.stockUnderCap;
  // Flushes() is a running count, so the test compares the difference. Coins and stock must go out
  // in one flush, or a stop between two could save the payment without the goods.
  const int stockBefore = *stock, coinsBefore = Modules::totalCoin, flushes = Flushes();

  EXPECT_EQ(BuySingleUse(c.code), c.result);
  const bool bought = c.result == ShopResult::kBought;
  EXPECT_EQ(*stock, stockBefore + (bought ? 1 : 0));
  EXPECT_EQ(Modules::totalCoin, coinsBefore - (bought ? price : 0));
  EXPECT_EQ(Flushes() - flushes, bought ? 1 : 0);
  EXPECT_EQ(Modules::spentCoins, bought ? price : 0);

  // A fresh store over the file reads back what the one flush wrote, and a
  // refusal left the file as it was.
  const int coinsNow = Modules::totalCoin, stockNow = *stock;
  Relaunch();
  EXPECT_EQ(Modules::totalCoin, bought ? coinsNow : savedCoins);
  EXPECT_EQ(*SingleUseStock(c.code), bought ? stockNow : savedStock);
}

INSTANTIATE_TEST_SUITE_P(Codes, SingleUse, ::testing::ValuesIn(kSingleUse),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, ButtonChargesTheTablePriceWhateverItsLabelSaysAndRestsAfterASecond) {
  GameObject* row = Make("Row");
  UiText* cost = Label("Cost", row);
  UiText* note = Label("Status", row);
  UiText* coin = Label("Coin", row);
  // An unusual colour, so that the check at the end can tell a restored colour from a default one.
  note->color = {0.5f, 0.6f, 0.7f, 1};
  auto* button = row->AddComponent<ButtonBuyItem>();
  button->codeItem = 4;
  button->textCost = ObjectRef(&cost->Object());
  button->textNote = ObjectRef(&note->Object());
  button->textCoin = ObjectRef(&coin->Object());
  // The fields are set before the activation because that is when the cost label is filled in, as
  // the next check shows without a frame in between.
  row->SetActive(true);
  const int price = SingleUsePrice(4);
  EXPECT_EQ(cost->text, std::to_string(price));  // the label shows the table's price

  // One label is not a number and the other is negative, so a price parsed from the text would
  // fail or add coins. With price + 10 coins each press must leave 10.
  for (const char* label : {"SELECTED", "-5"}) {
    cost->text = label;
    Modules::totalCoin = price + 10;
    Modules::totalHeadStart = 0;
    button->ButtonClick();
    EXPECT_EQ(Modules::totalCoin, 10) << label;
    EXPECT_EQ(Modules::totalHeadStart, 1) << label;
    EXPECT_EQ(coin->text, "10");
    EXPECT_EQ(note->text, AllLanguages::shopTotal[0] + " 1");
  }

  // A refusal shows in red and goes back to the line at rest a second later.
  Modules::totalCoin = price - 1;
  button->ButtonClick();
  EXPECT_EQ(note->text, AllLanguages::shopNotEnough[0]);
  EXPECT_EQ(note->color, button->colorNotCoin);
  // 55 frames fall just short of the second and the next 10 go past it, which brackets the moment
  // the note returns.
  Frames(55);
  EXPECT_EQ(note->text, AllLanguages::shopNotEnough[0]);
  Frames(10);
  EXPECT_EQ(note->text, AllLanguages::shopTotal[0] + " 1");
  EXPECT_EQ(note->color, (Color{0.5f, 0.6f, 0.7f, 1}));
}

struct BoxPage : Component, ResultPage {
  MD_COMPONENT(BoxPage)
 public:
  void CallStart() override { ++starts; }
  int starts = 0;
};

// Buying code 3 pays at once but adds nothing to the stock: the price is kept as pending until the
// box is opened. With price + 7 coins, 7 remain after the press, and the refund brings back price
// + 7 exactly once.
TEST_F(Shop, ChestBoxGoesToTheBoxPageAndIsRefundedWhenNeverOpened) {
  GameObject* shop = engine.CreateObject("ShopItems");
  GameObject* box = Make("OpenBox");
  auto* page = engine.CreateObject("MainCamera", box)->AddComponent<BoxPage>();
  Modules::containShopItem = ObjectRef(shop);
  Modules::containOpenBox = ObjectRef(box);
  GameObject* row = Make("Row");
  auto* button = row->AddComponent<ButtonBuyItem>();
  button->codeItem = 3;
  row->SetActive(true);
  const int price = SingleUsePrice(3);
  Modules::totalCoin = price + 7;

  button->ButtonClick();
  EXPECT_EQ(Modules::totalCoin, 7);
  EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
  EXPECT_EQ(page->starts, 1);
  EXPECT_TRUE(box->ActiveSelf());
  EXPECT_FALSE(shop->ActiveSelf());
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  EXPECT_EQ(PendingBox::Pending(), price);

  // The game quits before the box is tapped: the next launch gives it back.
  Relaunch();
  EXPECT_EQ(Modules::totalCoin, 7);
  EXPECT_EQ(PendingBox::RefundOnLoad(), price);
  EXPECT_EQ(Modules::totalCoin, price + 7);
  // The refund must have been saved together with the cleared mark; otherwise this launch would
  // lose the coins or pay them twice.
  Relaunch();
  EXPECT_EQ(Modules::totalCoin, price + 7);
  EXPECT_EQ(PendingBox::RefundOnLoad(), 0);

  // Opened: the prize's save clears the mark and nothing comes back.
  Modules::totalCoin = price;
  ASSERT_EQ(BuySingleUse(3), ShopResult::kBought);
  PendingBox::Clear();
  Relaunch();
  EXPECT_EQ(PendingBox::RefundOnLoad(), 0);
  EXPECT_EQ(Modules::totalCoin, 0);
}

struct MainPage : Component, MainPageControl {
  MD_COMPONENT(MainPage)
 public:
  void ResetGame() override { ++resets; }
  void CheckTapNow() override { ++taps; }
  int resets = 0, taps = 0;
};

TEST_F(Shop, TheBackKeyGoesHomeAndResetsTheMainPageAfterARun) {
  Input input;
  engine.AddSystem(&input);
  engine.SetService<Input>(&input);
  GameObject* main = Make("MainGame");
  auto* menu = main->AddComponent<MainPage>();
  GameObject* shop = engine.CreateObject("ShopItems");
  engine.CreateObject("MainCamera", shop)->AddComponent<PageShopItems>();
  Modules::containMainGame = ObjectRef(main);
  Modules::containShopItem = ObjectRef(shop);
  Modules::statusGame = StatusGame::over;
  // One frame runs before the key is fed and one after, so the page is already running when the
  // key goes down.
  Frames(1);
  input.FeedKey(InputKey::kBack, true);
  Frames(1);
  EXPECT_FALSE(shop->ActiveSelf());
  EXPECT_TRUE(main->ActiveSelf());
  EXPECT_EQ(menu->resets, 1);
  EXPECT_EQ(menu->taps, 0);
  Modules::statusGame = StatusGame::menu;
  Modules::containMainGame = nullptr;
}

// Prices follow 500 times 2 to the power of the level: level 9 gives 500 * 512 = 256000. Level 10
// would give 512000 but stays at 256000.
TEST(UpgradePrice, DoublesFromLevelToLevelUpToTheCap) {
  const int kPrices[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
  for (int level = 0; level <= 10; ++level) EXPECT_EQ(UpgradePrice(level), kPrices[level]) << level;
}

TEST_F(Shop, UpgradeAtNineReachesTenAndTheTopAnswersByCoins) {
  Modules::levelUpgradeMagnet = 9;
  Modules::totalCoin = 256000;
  EXPECT_EQ(BuyUpgrade(2), ShopResult::kBought);
  EXPECT_EQ(Modules::levelUpgradeMagnet, 10);
  EXPECT_EQ(Modules::totalCoin, 0);
  Relaunch();
  EXPECT_EQ(Modules::levelUpgradeMagnet, 10);

  // At level 10 the coins are still compared with 256000 first, so 255999 is refused for coins and
  // 300000 for the level. Neither refusal may write to the file.
  const int flushes = Flushes();
  Modules::totalCoin = 255999;
  EXPECT_EQ(BuyUpgrade(2), ShopResult::kNotEnoughCoin);
  Modules::totalCoin = 300000;
  EXPECT_EQ(BuyUpgrade(2), ShopResult::kMaxLevel);
  EXPECT_EQ(Modules::totalCoin, 300000);
  EXPECT_EQ(Flushes(), flushes);
}

TEST_F(Shop, SavedLevelsOutOfRangeAreClampedWhereRead) {
  struct Case {
    int saved, level;
  };
  for (Case c : {Case{11, 10}, Case{-3, 0}, Case{-2147483647 - 1, 0}, Case{5, 5}}) {
    // The field holds the raw saved value, and UpgradeLevel clamps it to 0..10 on reading. The
    // purchase starts from the clamped level: -3 costs 500 and ends at 1, not -2.
    Modules::levelUpgradeRocket = c.saved;
    EXPECT_EQ(UpgradeLevel(0), c.level) << c.saved;
    Modules::totalCoin = 1000000;
    const ShopResult r = BuyUpgrade(0);
    EXPECT_EQ(r, c.level == 10 ? ShopResult::kMaxLevel : ShopResult::kBought) << c.saved;
    if (r == ShopResult::kBought) {
      EXPECT_EQ(Modules::levelUpgradeRocket, c.level + 1);
      EXPECT_EQ(Modules::totalCoin, 1000000 - UpgradePrice(c.level));
    }
  }
}

TEST_F(Shop, UpgradeButtonShowsItsRefusalInPlaceOfTheBarForASecond) {
  GameObject* row = Make("Row");
  GameObject* elements = engine.CreateObject("AllElements", row);
  GameObject* bar = engine.CreateObject("Progress", row);
  UiText* cost = Label("Cost", row);
  UiText* message = Label("Message", row);
  auto* controller = row->AddComponent<UpgradesController>();
  controller->codeItem = 1;
  controller->textCost = ObjectRef(&cost->Object());
  controller->textNote = ObjectRef(&message->Object());
  GameObject* buy = Make("ButBuy", elements);
  auto* button = buy->AddComponent<ButtonUpgradesItem>();
  button->codeItem = 1;
  button->progressBox = ObjectRef(bar);
  button->textCost = controller->textCost;
  button->textNote = controller->textNote;
  row->SetActive(true);
  buy->SetActive(true);
  EXPECT_EQ(cost->text, "500");
  EXPECT_FALSE(message->Object().ActiveSelf());

  Modules::totalCoin = 499;
  button->ButtonClick();
  EXPECT_EQ(message->text, AllLanguages::shopNotEnough[0]);
  EXPECT_FALSE(bar->ActiveSelf());
  Frames(65);
  EXPECT_TRUE(bar->ActiveSelf());
  EXPECT_FALSE(message->Object().ActiveSelf());

  Modules::totalCoin = 500;
  button->ButtonClick();
  EXPECT_EQ(Modules::levelUpgradePower, 1);
  // The label moves on to the price at level 1, 500 * 2.
  EXPECT_EQ(cost->text, "1000");
}

// Rows of a list: "row" > "AllElements" > "ButDown".
struct Rows : StoreFixture {
  // Both controls point at the same list, through which opening one row can reach the other.
  // listItems is set before the button is activated.
  Rows() {
    list = engine.CreateObject("List");
    for (int i = 0; i < 2; ++i) {
      GameObject* row = engine.CreateObject("Row", list);
      rects[i] = row->AddComponent<RectTransform>();
      rects[i]->sizeDelta = {400, 80};
      GameObject* down = Make("ButDown", engine.CreateObject("AllElements", row));
      controls[i] = down->AddComponent<ButtonDownItem>();
      controls[i]->listItems = ObjectRef(list);
      down->SetActive(true);
    }
  }
  // A frame of 0.02 s moves the height by 8, so ten frames cover the 80 between a closed and an
  // open row.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrameSeconds(0.02);
  }
  GameObject* list = nullptr;
  RectTransform* rects[2] = {};
  ButtonDownItem* controls[2] = {};
};

TEST_F(Rows, ExpandInExactStepsKeepOneOpenAndIgnoreTapsMidway) {
  controls[0]->ButtonClick();
  Steps(5);
  EXPECT_FLOAT_EQ(rects[0]->sizeDelta.y, 120);
  // Five steps have brought 80 to 120. Had this press been taken, the row would turn back instead
  // of reaching 160 five steps later.
  controls[0]->ButtonClick();  // mid-animation: ignored
  Steps(5);
  EXPECT_FLOAT_EQ(rects[0]->sizeDelta.y, 160);
  EXPECT_TRUE(controls[0]->statusOpen);

  // Opening the second row collapses the first at the same time.
  controls[1]->ButtonClick();
  // Both rows move during the same ten frames, one up by 80 and the other down by 80.
  Steps(10);
  EXPECT_FLOAT_EQ(rects[1]->sizeDelta.y, 160);
  EXPECT_FLOAT_EQ(rects[0]->sizeDelta.y, 80);
  EXPECT_FALSE(controls[0]->statusOpen);
  EXPECT_TRUE(controls[1]->statusOpen);

  // Pressing the open row closes it, and no other row opens in its place.
  controls[1]->ButtonClick();
  Steps(10);
  EXPECT_FLOAT_EQ(rects[1]->sizeDelta.y, 80);
  EXPECT_FALSE(controls[1]->statusOpen);
}

}  // namespace
}  // namespace md::test
