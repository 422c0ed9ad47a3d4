/*
 * Drives the collection page through its button methods, with no window, and reads the results
 * from its labels and from the static fields of Modules. The fixture installs a small price table,
 * launches, registers templates in the Modules lists and builds a page on top of them; each test
 * then sets what the player owns and calls CallStart before pressing anything. Rows fill over
 * engine steps, so tests that look at a row run frames first. A second Launch in the middle of a
 * test stands for a restart and shows what was saved. The Modules lists and the installed table
 * outlive a test, so the destructor puts them back.
 */
#include <gtest/gtest.h>

#include "collection/change_image_click.h"
#include "state/economy.h"
#include "collection/page_construct_hero.h"
#include "localisation/all_languages.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "runner/hero_model.h"
#include "runner/skis_controller.h"
#include "state/modules.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// The page on a container's "MainCamera" child, three characters and two
// boards as small templates (an identity each), and a table that prices
// "002" at 500.
struct Collection : SaveFixture {
  // The table goes in before Launch, and the templates are in the Modules lists before the page is
  // made, so the page finds both prices and models when CallStart runs.
  Collection() {
    Economy e = Economy::Defaults();
    e.characters = {{"001", 0}, {"002", 500}, {"003", 800}};
    e.hoverboards = {{"001", 0}, {"002", 300}};
    Economy::Install(e);
    Launch();
    for (const char* code : {"001", "002", "003"}) {
      GameObject* t = engine.CreateTemplateObject(std::string("hero") + code, nullptr);
      t->AddComponent<HeroModel>()->idHero = code;
      Modules::listHeroUse.push_back(ObjectRef(t));
    }
    for (const char* code : {"001", "002"}) {
      GameObject* t = engine.CreateTemplateObject(std::string("board") + code, nullptr);
      t->AddComponent<SkisController>()->idSkis = code;
      Modules::listSkisUse.push_back(ObjectRef(t));
    }
    container = engine.CreateObject("HeroConstruct");
    GameObject* camera = engine.CreateObject("MainCamera", container);
    // The camera stays inactive while the page's references are filled in, so the page does not
    // become active with half of its fields empty.
    camera->SetActive(false);
    page = camera->AddComponent<PageConstructHero>();
    page->container = ObjectRef(container);
    page->textValueHero = Text("ValueHero");
    page->textValueSkis = Text("ValueSkis");
    page->textCoin = Text("Coin");
    page->contentHero = Content("RowHero");
    page->contentSkis = Content("RowSkis");
    page->itemTempHero = Item("ButtonHeroClick");
    page->itemTempSkis = Item("ButtonSkisClick");
    // One scroll position for each of the three characters, in list order: "002" has index 1, so
    // choosing it must scroll the row to -110.
    page->valueScrollHero = {0, -110, -220};
    camera->SetActive(true);
  }
  // These are statics, and the lists refer to templates in this fixture's engine, so leaving them
  // would hand the next test references from an engine that is gone.
  ~Collection() override {
    Modules::listHeroUse.clear();
    Modules::listSkisUse.clear();
    Modules::containHeroConstruct = nullptr;
    Economy::Install(Economy::Defaults());
  }

  ObjectRef Text(const char* name) {
    GameObject* o = engine.CreateObject(name, container);
    o->AddComponent<UiText>();
    return ObjectRef(o);
  }
  // The y of 7 is a marker: scrolling may change x only, and the first test checks that 7 is still
  // there afterwards.
  ObjectRef Content(const char* name) {
    GameObject* o = engine.CreateObject(name, container);
    o->AddComponent<RectTransform>()->anchoredPosition = {0, 7};
    return ObjectRef(o);
  }
  // The message is the name of the page method that a click on the item is meant for; the tests
  // call that method directly.
  ObjectRef Item(const char* message) {
    GameObject* t = engine.CreateTemplateObject("Item", nullptr);
    t->AddComponent<RectTransform>();
    t->AddComponent<ChangeImageClick>()->nameMessage = message;
    engine.CreateTemplateObject("Badge", t);
    return ObjectRef(t);
  }
  // The label of a tab's coin button serves as both price and state: it reads "500" for an item on
  // sale, or one of the AllLanguages texts for selected, unlocked or too few coins.
  const std::string& Button(CollectionKind kind) {
    return page->textValueHero.Get() && kind == CollectionKind::kHero
               ? page->textValueHero.Get()->GetComponent<UiText>()->text
               : page->textValueSkis.Get()->GetComponent<UiText>()->text;
  }
  // Children already marked for destruction are left out, so a row being rebuilt is not counted
  // with its old items.
  size_t Items(const ObjectRef& content) {
    size_t n = 0;
    for (GameObject* c : content.Get()->Children()) n += c->IsDestroying() ? 0 : 1;
    return n;
  }
  // A step is 0.02 s, so 50 steps make one second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrameSeconds(0.02);
  }

  GameObject* container = nullptr;
  PageConstructHero* page = nullptr;
};

TEST_F(Collection, OpensOnTheChosenItemSelectedBuildingOneItemPerStepAndScrollsToIt) {
  Modules::listHeroUnlock = {"001", "002"};
  Modules::codeHeroUse = "002";
  page->CallStart();
  EXPECT_EQ(Button(CollectionKind::kHero), AllLanguages::heroSelected[0]);
  ASSERT_NE(page->HeroShown(), nullptr);
  // After step 1 the row holds one item, after step 2 two and after step 3 three: building is
  // spread over steps, not done in CallStart.
  for (size_t built = 1; built <= 3; ++built) {
    Steps(1);
    EXPECT_EQ(Items(page->contentHero), built);
  }
  // One more step after the last item, and the row must report that it is finished and stand at
  // the chosen item's scroll position.
  Steps(1);
  EXPECT_FALSE(page->RowBuilding(CollectionKind::kHero));
  const Vec2 scroll = page->contentHero.Get()->GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_FLOAT_EQ(scroll.x, -110);
  EXPECT_FLOAT_EQ(scroll.y, 7);
  int highlighted = 0;
  // Counting as well as comparing codes catches both a row with no highlight and one with several.
  for (GameObject* item : page->contentHero.Get()->Children())
    if (auto* click = item->GetComponent<ChangeImageClick>(); click && click->Highlighted()) {
      ++highlighted;
      EXPECT_EQ(click->codeObject, "002");
    }
  EXPECT_EQ(highlighted, 1);
}

TEST_F(Collection, AnOwnedItemShowsUnlockedAndThePressChoosesAndSavesIt) {
  Modules::listHeroUnlock = {"001", "003"};
  page->CallStart();
  page->ButtonHeroClick("003");
  EXPECT_EQ(Button(CollectionKind::kHero), AllLanguages::heroUnlocked[0]);
  // The item is owned, so the same button that would buy it chooses it instead, and no coins are
  // needed.
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Button(CollectionKind::kHero), AllLanguages::heroSelected[0]);
  EXPECT_EQ(Modules::codeHeroUse, "003");
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  Modules::statusGame = StatusGame::menu;
  Launch();
  EXPECT_EQ(Modules::codeHeroUse, "003");
}

// Walks through refusal, waiting and purchase at a price of 500: 400 coins are refused, and
// exactly 500 are enough.
TEST_F(Collection, TooFewCoinsRefuseForASecondAndEnoughBuyAcrossARestart) {
  page->CallStart();
  page->ButtonHeroClick("002");
  EXPECT_EQ(Button(CollectionKind::kHero), "500");
  Modules::totalCoin = 400;
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Button(CollectionKind::kHero), AllLanguages::heroNotEnough[0]);
  Modules::totalCoin = 500;
  page->ButtonCoinHeroClick();  // ignored while the refusal shows
  EXPECT_EQ(Modules::totalCoin, 500);
  // 51 steps are 1.02 s, just past the second for which the refusal stays; then the price is back
  // and the button works again.
  Steps(51);
  EXPECT_EQ(Button(CollectionKind::kHero), "500");

  // Buying takes 500 - 500 = 0 coins and also selects the character, so no second press is needed
  // to use it.
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Button(CollectionKind::kHero), AllLanguages::heroSelected[0]);
  Launch();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::codeHeroUse, "002");
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002"}));
}

TEST_F(Collection, HoverboardsAreBoughtAndChosenTheSameWay) {
  // Exactly the price of board "002", so a successful purchase leaves 0.
  Modules::totalCoin = 300;
  page->CallStart();
  page->ButtonBuySkisClick(false);
  page->ButtonSkisClick("002");
  EXPECT_EQ(Button(CollectionKind::kSkis), "300");
  page->ButtonCoinSkisClick();
  Launch();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::codeSkisUse, "002");
  EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002"}));
}

// "099" is chosen and even listed as unlocked, but no template has that code, so the page must
// cope with having no item to show.
TEST_F(Collection, AChosenCodeInNoListShowsNothingOnEitherTabAndBuysNothing) {
  Modules::codeHeroUse = "099";
  Modules::codeSkisUse = "099";
  Modules::listHeroUnlock = {"001", "099"};
  // Far above the dearest price in the table, 800, so a purchase that fails here cannot have
  // failed for lack of coins.
  Modules::totalCoin = 10000;
  page->CallStart();
  EXPECT_EQ(page->HeroShown(), nullptr);
  page->ButtonCoinHeroClick();
  page->ButtonBuySkisClick(true);
  page->ButtonCoinSkisClick();
  // With a board but no rider shown, the board cannot be bought either.
  page->ButtonSkisClick("002");
  page->ButtonCoinSkisClick();
  Steps(5);
  EXPECT_EQ(Modules::totalCoin, 10000);
  EXPECT_EQ(Modules::codeHeroUse, "099");
  EXPECT_EQ(Modules::codeSkisUse, "099");
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
}

}  // namespace
}  // namespace md::test
