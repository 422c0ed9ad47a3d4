// The run dialogs and the pages after a run, built in code the way their
// templates are authored (the texts and pictures they write to, a UiDialog to
// close them), driven through the engine's frames and physics steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/pause_dialogs.h"
#include "flow/result_pages.h"
#include "flow/run_dialogs.h"
#include "flow/text_effect_banner.h"
#include "localisation/all_languages.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_effects.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/main_page_control.h"
#include "online/social_controller.h"
#include "tests/online/fake_social_client.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// Counts what the pages ask of the main page.
class FakeMainPage : public Component, public MainPageControl {
  // The counters let a test tell one call from two, which matters because a second tap on a button
  // must not reset the run again.
  MD_COMPONENT(FakeMainPage)
 public:
  static void Describe(TypeBuilder<FakeMainPage>&) {}
  void ResetGame() override { ++resets; }
  void CheckTapNow() override { ++taps; }
  int resets = 0, taps = 0;
};

// Stands in for a page that a page moves on to.
class FakeResultPage : public Component, public ResultPage {
  MD_COMPONENT(FakeResultPage)
 public:
  static void Describe(TypeBuilder<FakeResultPage>&) {}
  void CallStart() override { ++starts; }
  // Counts openings, so that a page started twice by repeated taps shows up as 2 even though its
  // container would look just as open.
  int starts = 0;
};

// Builds its dialogs in code and publishes them through the static fields of Modules, which is
// where the code under test looks for them. A test therefore sets Modules first, then builds the
// objects, then opens a dialog and drives it by Steps for physics time or Seconds for frame time.
struct RunDialogs : SaveFixture {
  RunDialogs() {
    Launch();  // the device's save key is in force from here on, as in the game
    engine.SetService<Input>(&input);
    engine.AddSystem(&input);
    // The tests expect literal English texts such as "NEED KEYS: 1", so the language index has to
    // be fixed before a dialog writes its texts.
    Modules::indexLanguage = 0;
    Modules::statusGame = StatusGame::over;
  }
  // Modules is static and outlives the test, so whatever stays in it would leak into the next one.
  // The references are dropped here, before the base class is torn down, because the objects they
  // name belong to this test's engine. A new test that fills another field of Modules has to put
  // it back too, here or at its own end.
  ~RunDialogs() override {
    for (ObjectRef* ref :
         {&Modules::mesSaveMeBox, &Modules::mesNotEnoughKey, &Modules::bonusFirstBox,
          &Modules::containMainGame, &Modules::containHighScore, &Modules::containOpenBox,
          &Modules::containAchievement, &Modules::panelTextEffectBonus,
          &Modules::panelTextEffectWinLose})
      *ref = ObjectRef();
    Modules::statusGame = StatusGame::menu;
    Modules::indexLanguage = 0;
    Modules::timeSaveMe = 0;
    Modules::totalMysteryBox = 0;
    Modules::scorePlayer = 0;
    Modules::coinPlayer = 0;
    Modules::showScorePlay = false;
    Modules::oldTypeMessage = 2;
    Modules::autoTapPlay = false;
  }

  // Returns the object rather than its text component, so that the caller can wrap it in an
  // ObjectRef or add more components to it.
  GameObject* Label(const char* name, GameObject* parent) {
    GameObject* o = engine.CreateObject(name, parent);
    o->AddComponent<UiText>();
    return o;
  }
  static std::string TextOf(const GameObject* o) { return o->GetComponent<UiText>()->text; }
  static std::string TextOf(const ObjectRef& o) { return TextOf(o.Get()); }

  // The save-me dialog and the key dialog, both closed.
  MessageSaveMe* MakeSaveMe() {
    // Both dialogs are built together because the revive button opens the key dialog, through
    // Modules::mesNotEnoughKey, when the keys do not cover the price. Only the save-me component
    // is returned; tests reach the key dialog through Modules.
    GameObject* box = engine.CreateObject("SaveMeBox");
    box->AddComponent<UiDialog>();
    auto* saveMe = box->AddComponent<MessageSaveMe>();
    GameObject* fill = engine.CreateObject("Fill", box);
    fill->AddComponent<UiPicture>();
    saveMe->iconCooldown = ObjectRef(fill);
    saveMe->textKey = ObjectRef(Label("Price", box));
    saveMe->totalTextKey = ObjectRef(Label("Owned", box));
    // Deactivated once its components and children are in place, so that a test sees the dialog
    // become active only through the call it makes.
    box->SetActive(false);
    Modules::mesSaveMeBox = ObjectRef(box);

    GameObject* keys = engine.CreateObject("KeysBox");
    keys->AddComponent<UiDialog>();
    auto* buyKeys = keys->AddComponent<MessageBuyKeys>();
    buyKeys->textNeedKeys = ObjectRef(Label("Need", keys));
    buyKeys->textTotalKeySave = ObjectRef(Label("Owned", keys));
    keys->SetActive(false);
    Modules::mesNotEnoughKey = ObjectRef(keys);
    return saveMe;
  }
  float Fill(const MessageSaveMe* d) {
    return d->iconCooldown.Get()->GetComponent<UiPicture>()->fillAmount;
  }
  // Each frame is given exactly one fixed step of time, so n frames make n physics steps and a
  // countdown can be checked to the step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(engine.GetClock().FixedStepTicks());
  }
  // Runs 60 frames for each second. Adding 0.5 rounds to the nearest frame where a plain cast
  // would cut off: 1.0 / 60 has to give one frame even if the product lands just under 1, and 0.7
  // s gives 42.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.RunFrame(100);
  }
  // The main page sits on the container itself and starts active, unlike the pages built by
  // MakeContainer, so a test that wants to see it come back has to hide it first.
  FakeMainPage* MakeMainPage() {
    GameObject* main = engine.CreateObject("MainGame");
    Modules::containMainGame = ObjectRef(main);
    return main->AddComponent<FakeMainPage>();
  }
  // A container with its page on the child "MainCamera".
  template <class Page>
  Page* MakeContainer(ObjectRef& field, const char* name) {
    // The reference goes to the container while the returned page is on its child. Opening and
    // closing is therefore checked on the field, or on the page's parent, and not on the page's
    // own object. A further call with the same field points it at a new container.
    GameObject* container = engine.CreateObject(name);
    field = ObjectRef(container);
    Page* page = engine.CreateObject("MainCamera", container)->AddComponent<Page>();
    container->SetActive(false);
    return page;
  }

  // The engine is given this object's address, both as a service and as a system. A key fed here
  // is acted on in the next RunFrame, so tests run a frame before they look at the result.
  Input input;
};

TEST_F(RunDialogs, SaveMeOfferLastsThreeSecondsOfPhysicsStepsThenEnds) {
  // Three keys against a price of 2^2 = 4: the offer is made although the player cannot pay for
  // it, and both numbers are shown.
  Modules::totalKey = 3;
  Modules::timeSaveMe = 2;
  Modules::bonusFirst = 1;
  MessageSaveMe* saveMe = MakeSaveMe();
  ASSERT_TRUE(MessageSaveMe::Offer());
  GameObject* box = &saveMe->Object();
  EXPECT_TRUE(box->ActiveSelf());
  EXPECT_EQ(TextOf(saveMe->textKey), "4") << "the third revive of a run costs 2^2 keys";
  EXPECT_EQ(TextOf(saveMe->totalTextKey), "3");
  EXPECT_EQ(saveMe->totalTime, 150) << "3 s at the default 0.02 s step";
  EXPECT_FLOAT_EQ(Fill(saveMe), 1);

  // Half of the 150 steps leaves 1 - 75/150 = 0.5. After 74 more, one step of 150 remains, a fill
  // of about 0.007, which must still be above zero.
  Steps(75);
  EXPECT_NEAR(Fill(saveMe), 0.5f, 1e-5f);
  Steps(74);
  EXPECT_GT(Fill(saveMe), 0);
  // The picture is empty one step before the offer ends. Steps 150 and 151 are checked apart, so
  // that ending the offer early, on the same step that empties the picture, would fail here.
  Steps(1);
  EXPECT_FLOAT_EQ(Fill(saveMe), 0) << "empty on the 150th step";
  EXPECT_TRUE(saveMe->mesShow);
  EXPECT_TRUE(box->ActiveSelf());
  Steps(1);
  EXPECT_FALSE(saveMe->mesShow) << "the offer ends on the step after";
  EXPECT_FALSE(box->ActiveSelf());

  // The revive button of an offer that ran out does nothing.
  saveMe->ButtonSaveMeClick();
  EXPECT_FALSE(Modules::mesNotEnoughKey.Get()->ActiveSelf());
}

TEST_F(RunDialogs, SaveMeWithoutKeysOpensTheKeyDialogOncePerOffer) {
  // No keys and no earlier revive make the price 2^0 = 1, which is the number the key dialog asks
  // for below.
  Modules::totalKey = 0;
  Modules::timeSaveMe = 0;
  MessageSaveMe* saveMe = MakeSaveMe();
  MessageSaveMe::Offer();
  // Some of the countdown has to run first, so that the zero expected of tunTime further down is
  // not merely its starting value.
  Steps(10);
  saveMe->ButtonSaveMeClick();

  GameObject* keys = Modules::mesNotEnoughKey.Get();
  ASSERT_TRUE(keys->ActiveSelf());
  auto* buyKeys = keys->GetComponent<MessageBuyKeys>();
  EXPECT_EQ(TextOf(buyKeys->textNeedKeys), "NEED KEYS: 1");
  EXPECT_EQ(TextOf(buyKeys->textTotalKeySave), "0");
  // The offer is over at once, but the dialog takes some frames to close and can still be tapped
  // meanwhile. mesShow is what tells an open offer from a dialog on its way out.
  EXPECT_FALSE(saveMe->mesShow);
  EXPECT_TRUE(saveMe->Object().GetComponent<UiDialog>()->IsClosing());

  // Taps while the save-me dialog closes are not a second offer: neither the
  // revive nor the outside area acts again.
  keys->SetActive(false);
  // The key dialog was hidden by hand just before, so if either tap were still answered by opening
  // it, it would be seen active again.
  saveMe->ButtonSaveMeClick();
  saveMe->PanelOutsideClick();
  EXPECT_FALSE(keys->ActiveSelf());
  Steps(1);
  EXPECT_EQ(saveMe->tunTime, 0) << "the countdown does not run on while closing";
  // Half a second is enough for the closing to finish, after which the dialog has to be inactive
  // and not just marked as closing.
  Seconds(0.5);
  EXPECT_FALSE(saveMe->Object().ActiveSelf());
}

TEST_F(RunDialogs, OutsideTapDeclinesOnceAndTheReviveButtonThenIgnoresTaps) {
  // With no keys, a live offer would answer the revive button by opening the key dialog. That
  // makes the last expectation a real check that the button is dead.
  Modules::totalKey = 0;
  MessageSaveMe* saveMe = MakeSaveMe();
  MessageSaveMe::Offer();
  saveMe->PanelOutsideClick();
  EXPECT_FALSE(saveMe->mesShow);
  // Declining hides the dialog in the same call, with no frames in between, whereas the revive
  // button leaves it closing for a while.
  EXPECT_FALSE(saveMe->Object().ActiveSelf());
  saveMe->ButtonSaveMeClick();
  EXPECT_FALSE(Modules::mesNotEnoughKey.Get()->ActiveSelf());
}

TEST_F(RunDialogs, KeyDialogAnswersOnce) {
  MakeSaveMe();
  GameObject* keys = Modules::mesNotEnoughKey.Get();
  auto* buyKeys = keys->GetComponent<MessageBuyKeys>();
  // OpenDialog activates the object and StartShowMessage then begins the question, so a test that
  // skips the save-me dialog has to make both calls in this order.
  OpenDialog(keys);
  buyKeys->StartShowMessage();
  buyKeys->ButtonCancel();
  // The cancel only starts the closing. The object stays active until the frames below have run,
  // and the late answer is given after that.
  EXPECT_TRUE(keys->GetComponent<UiDialog>()->IsClosing());
  Seconds(0.5);
  EXPECT_FALSE(keys->ActiveSelf());
  // A late second answer must not end the run again (nor reopen anything).
  buyKeys->ButtonApply();
  EXPECT_FALSE(keys->ActiveSelf());
}

TEST_F(RunDialogs, AnOpenDialogRewritesItsTextsWhenTheLanguageChanges) {
  // The text asks for the price, not for what is missing: two keys are owned, the price is 1, and
  // the dialog still says 1.
  Modules::totalKey = 2;
  MakeSaveMe();
  GameObject* keys = Modules::mesNotEnoughKey.Get();
  OpenDialog(keys);
  keys->GetComponent<MessageBuyKeys>()->StartShowMessage();
  // One frame passes in the first language, so the change below meets a dialog that is already
  // open and running, not one about to write its texts for the first time.
  Seconds(1.0 / 60);
  GameObject* need = keys->GetComponent<MessageBuyKeys>()->textNeedKeys.Get();
  EXPECT_EQ(TextOf(need), "NEED KEYS: 1");
  // The index is looked up by its code, so the test does not depend on the order of the languages.
  // It must not be negative, because it is used as an index into playKeyNeed below.
  const int japanese = AllLanguages::IndexOfCode("JP");
  ASSERT_GE(japanese, 0);
  Modules::indexLanguage = japanese;
  Seconds(1.0 / 60);
  // Nothing is called on the dialog between the change and this check. One frame is all it gets to
  // notice the new index and write the text again, number included.
  EXPECT_EQ(TextOf(need), AllLanguages::playKeyNeed[japanese] + " 1");
}

// The argument is the number of revives already used in the run, so the first costs 2^0 = 1 and
// the fourth 2^3 = 8. A negative count is priced like zero. At 64 only the sign is checked, since
// the exact doubling no longer fits an int.
TEST(SaveMePrice, DoublesWithEachReviveOfTheRun) {
  EXPECT_EQ(SaveMePrice(0), 1);
  EXPECT_EQ(SaveMePrice(1), 2);
  EXPECT_EQ(SaveMePrice(2), 4);
  EXPECT_EQ(SaveMePrice(3), 8);
  EXPECT_EQ(SaveMePrice(-1), 1);
  EXPECT_GT(SaveMePrice(64), 0) << "no undefined shift however many revives";
}

// ---- Pause and resume ---------------------------------------------------------------------

struct PauseDialogs : RunDialogs {
  // Links the three parts of a resume: the pause dialog, the counter it activates, and the number
  // template of which a copy appears under the counter. The counter and its number run on frames
  // while the game clock stands still.
  PauseDialogs() {
    GameObject* canvas = engine.CreateObject("Canvas");
    pauseBox = engine.CreateObject("PauseBox", canvas);
    pauseBox->AddComponent<UiDialog>();
    pause = pauseBox->AddComponent<MessagePauseGame>();
    GameObject* countBox = engine.CreateObject("TimeCount", canvas);
    counter = countBox->AddComponent<MessageTimeCount>();
    countBox->SetActive(false);
    pause->countTimeResume = ObjectRef(countBox);

    // The number's template: a looped one-second clip that sends
    // "UpdateValueCount" near the end of every cycle, on unscaled time.
    number = engine.CreateTemplateObject("CountNumber", nullptr);
    // The text and UpdateCountTime share one object with the animator. The clip's event names a
    // method, UpdateValueCount, and each time it is sent the count goes down by one.
    number->AddComponent<UiText>();
    number->AddComponent<UpdateCountTime>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "tick";
    clip->length = 1;
    clip->wrap = WrapMode::kLoop;
    // With a length of 1 s and the event at 0.95, the count changes at about 0.95, 1.95 and 2.95
    // s. The times sampled by the countdown test lie well away from these, so a frame more or less
    // does not matter.
    clip->events = {{0.95f, "UpdateValueCount"}};
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "count";
    controller->defaultState = "Tick";
    // The time scale is 0 during the countdown. On scaled time the clip would not move, its event
    // would not be sent, and the game would stay paused for good.
    controller->unscaledTime = true;
    controller->states = {{"Tick", clip}};
    number->AddComponent<Animator>()->controller = controller;
    pause->effectCount = ObjectRef(number);
    pauseBox->SetActive(false);
  }
  float Scale() { return engine.GetClock().TimeScale(); }
  // Finds the copy by its component among the counter's children. The result is null before a
  // resume and again once the count is over, and tests use both.
  GameObject* Number() {
    for (GameObject* child : counter->Object().Children())
      if (child->GetComponent<UpdateCountTime>()) return child;
    return nullptr;
  }

  GameObject* pauseBox = nullptr;
  MessagePauseGame* pause = nullptr;
  MessageTimeCount* counter = nullptr;
  GameObject* number = nullptr;
};

TEST_F(PauseDialogs, ResumeCountsThreeTwoOneOnUnscaledTimeAndRestartsTheClockOnlyAtZero) {
  OpenDialog(pauseBox);
  pause->ShowMessageBox();
  EXPECT_EQ(Scale(), 0);
  // Kept for two comparisons: the count must be unchanged after a paused second, and must have
  // grown once the countdown is over.
  const int64_t steps = engine.GetClock().PhysicsStepCount();
  Seconds(1);
  EXPECT_EQ(engine.GetClock().PhysicsStepCount(), steps) << "nothing advances while paused";

  pause->ButtonCloseClick();
  ASSERT_TRUE(counter->Object().ActiveSelf());
  GameObject* shown = Number();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(TextOf(shown), "3");
  EXPECT_EQ(Scale(), 0) << "the clock stays stopped during the countdown";

  const struct {
    double at;
    const char* text;
  } ticks[] = {{0.5, "3"}, {1.2, "2"}, {2.2, "1"}};
  // Seconds takes a duration while the table holds moments, so the time already run is subtracted:
  // the waits are 0.5, 0.7 and 1.0 s.
  double elapsed = 0;
  for (const auto& tick : ticks) {
    Seconds(tick.at - elapsed);
    elapsed = tick.at;
    ASSERT_NE(Number(), nullptr) << tick.at;
    EXPECT_EQ(TextOf(Number()), tick.text) << tick.at;
    EXPECT_EQ(Scale(), 0) << tick.at;
  }
  // The last 0.8 s carries the count past its third event at 2.95 s, where it reaches 0. About
  // 0.05 s is then left, more than one 0.02 s step, which is why the physics count can be expected
  // to have grown by the end.
  Seconds(3.0 - elapsed);
  EXPECT_EQ(Scale(), 1) << "at 0 the run goes on";
  EXPECT_FALSE(counter->Object().ActiveSelf());
  EXPECT_EQ(Number(), nullptr);
  EXPECT_GT(engine.GetClock().PhysicsStepCount(), steps);
}

TEST_F(PauseDialogs, BackKeyResumesLikeTheButtonAndOnlyOnce) {
  OpenDialog(pauseBox);
  pause->ShowMessageBox();
  // The key only takes effect when a frame runs, so the counter is looked at after one frame and
  // not right after this call.
  input.FeedKey(InputKey::kBack, true);
  Seconds(1.0 / 60);
  ASSERT_TRUE(counter->Object().ActiveSelf());
  GameObject* first = Number();
  pause->ButtonCloseClick();
  Seconds(1.0 / 60);
  // The same object, not just the same text, has to be there: a restarted count would also show
  // "3", but on a new copy.
  EXPECT_EQ(Number(), first) << "a second resume would restart the count";
}

TEST_F(PauseDialogs, HomeBanksTheRunAndResetsThroughTheMainPage) {
  FakeMainPage* main = MakeMainPage();
  // The score is a best value and is replaced, since 450 beats 100, while the coins are added: 20
  // + 7 = 27. Banking a second time would leave the score alone but make the coins 34, so the
  // coins are what shows a repeated click.
  Modules::totalScore = 100;
  Modules::scorePlayer = 450;
  Modules::totalCoin = 20;
  Modules::coinPlayer = 7;
  Modules::autoTapPlay = true;
  OpenDialog(pauseBox);
  pause->ShowMessageBox();
  pause->ButtonHomeClick();
  pause->ButtonHomeClick();
  // Leaving has to restart the clock, or the main page would come up with time still stopped.
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(Modules::totalScore, 450);
  EXPECT_EQ(Modules::totalCoin, 27) << "banked once";
  EXPECT_FALSE(Modules::autoTapPlay);
  EXPECT_FALSE(pauseBox->ActiveSelf());
  EXPECT_EQ(main->resets, 1);
  // Launching again loads the save back into Modules, so the two checks after it are about what
  // was written and not about what was still in memory.
  Launch();
  EXPECT_EQ(Modules::totalCoin, 27) << "saved";
  EXPECT_FLOAT_EQ(Modules::totalScore, 450);
}

// ---- The pages after a run -----------------------------------------------------------------

TEST_F(RunDialogs, HighScorePageMovesOnToTheBoxesOrTheBoards) {
  // One box and three boxes have to behave alike: the choice depends on there being a box at all,
  // not on how many.
  const struct {
    int boxes;
    bool toBoxes;
  } cases[] = {{0, false}, {1, true}, {3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boxes);
    // The containers are built anew for each case, so both start counters begin at 0 and the
    // fields of Modules point to this case's pages.
    auto* high = MakeContainer<PageHighScore>(Modules::containHighScore, "HighScore");
    auto* boxes = MakeContainer<FakeResultPage>(Modules::containOpenBox, "OpenBox");
    auto* boards = MakeContainer<FakeResultPage>(Modules::containAchievement, "Achievement");
    // Set to another page on purpose, so that the "ShowAchievement" expected after the box cases
    // must have been written by the high score page.
    Modules::nextPageOpenBox = "ShopItems";
    Modules::totalMysteryBox = c.boxes;
    Modules::containHighScore.Get()->SetActive(true);
    high->CallStart();
    high->TapToContinue();
    high->TapToContinue();
    EXPECT_FALSE(Modules::containHighScore.Get()->ActiveSelf());
    FakeResultPage* next = c.toBoxes ? boxes : boards;
    FakeResultPage* other = c.toBoxes ? boards : boxes;
    EXPECT_EQ(next->starts, 1) << "started once however often the page is tapped";
    EXPECT_TRUE(next->Object().Parent()->ActiveSelf());
    EXPECT_EQ(other->starts, 0);
    if (c.toBoxes) {
      EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    }
  }
}

// Follows one page through a run's end, a second opening, Play, and a return from the menu. The
// parts build on each other: the reset counted at Play is the same 1 that must still stand after
// going home.
TEST_F(RunDialogs, LeaderboardsShowTheRunOrTheTotalsAndLeaveByPlayOrHome) {
  FakeMainPage* main = MakeMainPage();
  auto* page = MakeContainer<PageAchievement>(Modules::containAchievement, "Achievement");
  GameObject* root = Modules::containAchievement.Get();
  page->textHighScore = ObjectRef(Label("Score", root));
  page->textHighCoin = ObjectRef(Label("RunCoins", root));
  page->textCoin = ObjectRef(Label("Coins", root));
  GameObject* loading = engine.CreateObject("LoadingC", root);
  // The dots component sits on the text itself, one level below the panel, so the panel can be
  // shown or hidden as a whole and the text is read through its first child.
  Label("Text", loading)->AddComponent<LoadingDots>();
  page->panelLoadingC = ObjectRef(loading);
  Modules::totalScore = 900;
  Modules::totalCoin = 60;
  Modules::scorePlayer = 321;
  Modules::coinPlayer = 12;

  // After a run: the run's values, once; a later opening shows the totals.
  Modules::showScorePlay = true;
  root->SetActive(true);
  // Hidden as it would be behind the boards, so that Play has something to bring back.
  Modules::containMainGame.Get()->SetActive(false);
  page->CallStart();
  // The score and the first coin text switch between run and totals, here 321 and 12. The other
  // coin text shows the total of 60 even right after a run.
  EXPECT_EQ(TextOf(page->textHighScore), "321");
  EXPECT_EQ(TextOf(page->textHighCoin), "12");
  EXPECT_EQ(TextOf(page->textCoin), "60");
  EXPECT_FALSE(Modules::showScorePlay);
  EXPECT_TRUE(loading->ActiveSelf()) << "a board with no rows yet shows it is loading";
  Seconds(0.3);
  EXPECT_EQ(TextOf(loading->Children()[0]), "Loading.");
  // The first opening cleared showScorePlay, so with nothing else changed the same call now shows
  // 900 and 60.
  page->CallStart();
  EXPECT_EQ(TextOf(page->textHighScore), "900");
  EXPECT_EQ(TextOf(page->textHighCoin), "60");

  // Play from a finished run resets the main page into a new run.
  page->ButtonPlayClick();
  // The flag is set before the reset brings the main page back, or at least by the time Play
  // returns, and is what makes the reset lead into a new run.
  EXPECT_TRUE(Modules::autoTapPlay);
  EXPECT_TRUE(Modules::containMainGame.Get()->ActiveSelf());
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(main->resets, 1);

  // From the menu, the back key is home: no reset, the menu simply returns.
  Modules::statusGame = StatusGame::menu;
  // Play closed the page, so it has to be activated again before CallStart and before the back key
  // can reach it.
  root->SetActive(true);
  page->CallStart();
  input.FeedKey(InputKey::kBack, true);
  Seconds(1.0 / 60);
  EXPECT_FALSE(root->ActiveSelf());
  // Still the one reset from Play. Together with the zero taps below, this shows that leaving from
  // the menu starts nothing on the main page.
  EXPECT_EQ(main->resets, 1);
  EXPECT_EQ(main->taps, 0);
}

// Plays a whole login against a fake client: nothing is requested until the login button is
// clicked, then the answers have to be given in the order in which the controller asks.
TEST_F(RunDialogs, TheFriendsTabWaitsForTheLoginThenTakesTheFriendsBoardIntoItsArea) {
  FakeSocial social;
  engine.SetService<SocialClient>(&social);
  // The friends board template: a panel whose "Content" holds the row "Item".
  GameObject* temp = engine.CreateObject("FriendsTemplate");
  GameObject* item = engine.CreateObject("Item", engine.CreateObject("Content", temp));
  Label("Name", item);
  Label("Score", item);
  Label("Index", item);
  temp->SetActive(false);
  auto* fb = engine.CreateObject("SocialNetwork")->AddComponent<FacebookController>();
  fb->panelListFriend = ObjectRef(temp);

  MakeMainPage();
  auto* page = MakeContainer<PageAchievement>(Modules::containAchievement, "Achievement");
  GameObject* root = Modules::containAchievement.Get();
  GameObject* area = engine.CreateObject("Friend", root);
  GameObject* login = engine.CreateObject("Login", area);
  login->AddComponent<UiButton>();
  page->parentListFriend = ObjectRef(area);
  page->panelFBLogin = ObjectRef(login);
  page->butTopFriend = ObjectRef(engine.CreateObject("TabFriend", root));
  page->textCoin = ObjectRef(Label("Coins", root));
  root->SetActive(true);
  page->CallStart();
  EXPECT_TRUE(page->butTopFriend.Get()->ActiveSelf());
  EXPECT_TRUE(login->ActiveSelf()) << "nobody logged in: the login prompt";
  // Longer than the 1.2 s that each later step gets, so a request that did not wait for the login
  // would have turned up by now.
  Seconds(2);
  EXPECT_TRUE(social.requests.empty()) << "the friends steps wait for the login";

  login->GetComponent<UiButton>()->Click();
  EXPECT_EQ(TextOf(page->textCoin), std::to_string(Modules::totalCoin));
  // The controller moves on in timed steps, not at the moment an answer arrives. Each wait of 1.2
  // s gives it time to take the last answer and send the next request. Without it there would be
  // no request to answer yet.
  Seconds(1.2);
  ASSERT_TRUE(social.Answer("/me1/scores", Reply(R"({"data":[]})")));
  ASSERT_TRUE(social.Answer("/me/scores", Reply("{}")));
  Seconds(1.2);
  ASSERT_TRUE(social.Answer("/app/scores",
                            Reply(R"({"data":[{"score":5,"user":{"name":"Bo Li","id":"b"}}]})")));
  Seconds(1.2);
  // The board is a copy built from the template, and has to end up under the page's own area with
  // the login prompt gone.
  GameObject* board = fb->panelGetInfo.Get();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Parent(), area);
  EXPECT_FALSE(login->ActiveSelf());
  // The row shows the first word of the name only: "Bo Li" becomes "Bo".
  EXPECT_EQ(TextOf(Modules::GetChildObject(board, "Name")), "Bo");
  // The next opening starts over from a fresh board.
  page->CallStart();
  Seconds(0.1);
  EXPECT_EQ(fb->panelGetInfo.Get(), nullptr);
  // This static pointer leads to a component of this test's engine and is not among the fields the
  // fixture's destructor clears, so it is dropped here.
  Modules::facebookController = nullptr;
}

// ---- Banners ---------------------------------------------------------------------------------

struct Banners : RunDialogs {
  // Builds either banner with the same children. The caller passes the field of Modules that
  // matches winLose, because the show functions find the banner through that field. The gradients
  // are needed since the banner writes its colours to them.
  TextEffectBanner* Make(ObjectRef& field, bool winLose) {
    GameObject* o = engine.CreateObject(winLose ? "WinLose" : "BonusRoad");
    auto* banner = o->AddComponent<TextEffectBanner>();
    banner->winLose = winLose;
    GameObject* top = Label("Top", o);
    top->AddComponent<Gradient>();
    banner->textTop = ObjectRef(top);
    GameObject* bottom = Label("Bottom", o);
    bottom->AddComponent<Gradient>();
    banner->textBottom = ObjectRef(bottom);
    banner->textBonusTitle = ObjectRef(Label("BonusTitle", o));
    banner->textBonusValue = ObjectRef(Label("BonusValue", o));
    o->SetActive(false);
    field = ObjectRef(o);
    return banner;
  }
};

TEST_F(Banners, BonusRoadBannerNeverOverwritesAWinOrLoss) {
  TextEffectBanner* banner = Make(Modules::panelTextEffectBonus, false);
  const struct {
    int type;
    const char* top;
    const char* bottom;
    Color end;
  } cases[] = {{0, "YOU", "WIN", Color::FromBytes(0, 255, 0)},
               {1, "YOU", "LOSE", Color::FromBytes(255, 0, 0)},
               {2, "BONUS", "ROAD", Color::FromBytes(255, 150, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Each case starts from a hidden banner. This matters for the last one: type 2 follows type 1,
    // and would be ignored if the loss were still on show.
    banner->Object().SetActive(false);
    Modules::ShowMessageBonusRoad(c.type);
    EXPECT_TRUE(banner->Object().ActiveSelf());
    EXPECT_EQ(TextOf(banner->textTop), c.top);
    EXPECT_EQ(TextOf(banner->textBottom), c.bottom);
    EXPECT_EQ(banner->textBottom.Get()->GetComponent<Gradient>()->colorBottom, c.end);
    EXPECT_EQ(Modules::oldTypeMessage, c.type);
  }
  // The banner is still up with the bonus text from the last case, so this also shows that a loss
  // may replace a bonus. The reverse is refused, and oldTypeMessage keeps the 1 of the message on
  // show.
  Modules::ShowMessageBonusRoad(1);
  Modules::ShowMessageBonusRoad(2);
  EXPECT_EQ(TextOf(banner->textBottom), "LOSE") << "the loss stays up";
  EXPECT_EQ(Modules::oldTypeMessage, 1);
}

TEST_F(Banners, WinLoseBannerPaysTheBonusOnlyWithItsTitleLine) {
  TextEffectBanner* banner = Make(Modules::panelTextEffectWinLose, true);
  Modules::totalCoin = 10;
  // The 500 passed here is not paid: both bonus lines stay hidden and the coins remain at 10.
  Modules::ShowMessageWinLose(0, "", 500);
  EXPECT_EQ(TextOf(banner->textTop), "YOU WIN");
  EXPECT_FALSE(banner->textBonusTitle.Get()->ActiveSelf());
  EXPECT_FALSE(banner->textBonusValue.Get()->ActiveSelf());
  EXPECT_EQ(Modules::totalCoin, 10);

  // A loss can carry a bonus as well. What decides the payment is the title line, not the type: 10
  // + 300 = 310.
  Modules::ShowMessageWinLose(1, "WIN x3", 300);
  EXPECT_EQ(TextOf(banner->textTop), "YOU LOSE");
  EXPECT_TRUE(banner->textBonusTitle.Get()->ActiveSelf());
  EXPECT_EQ(TextOf(banner->textBonusTitle), "WIN x3");
  EXPECT_EQ(TextOf(banner->textBonusValue), "+300 coins");
  EXPECT_EQ(Modules::totalCoin, 310);
  // The payment is saved by the banner call itself. Nothing else runs between it and this launch,
  // which reads the coins back.
  Launch();
  EXPECT_EQ(Modules::totalCoin, 310) << "saved";
}

}  // namespace
}  // namespace md::test
