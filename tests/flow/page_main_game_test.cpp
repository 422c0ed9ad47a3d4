// The main page: a press becomes one move and a quick second tap the
// hoverboard, the back key acts by the game's state, the run's item buttons
// stand by stock, a reset leaves nothing of the last start pending, and an
// unknown saved character or board still gives a runner.
#include "flow/page_main_game.h"

#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "runner/skis_controller.h"
#include "store/button_item_buy.h"
#include "tests/runner/hero_fixture.h"

namespace md::test {
namespace {

// Stands in for the dialogs' entries, which the page calls by name.
class Answers : public Component {
  MD_COMPONENT(Answers)
 public:
  int pauseShown = 0, settingShown = 0;
  void ShowMessageBox() { ++pauseShown; }
  void StartShowMessage() { ++settingShown; }
  static void Describe(TypeBuilder<Answers>& t) {
    t.Operation("ShowMessageBox", &Answers::ShowMessageBox)
        .Operation("StartShowMessage", &Answers::StartShowMessage);
  }
};

// A runner on its road and the page beside it, its presses made by hand on a
// 1080 x 1920 screen. The page's object stays inactive, so it never resets
// the runner away; its delayed calls still run.
struct PageGestures : HeroTest {
  PageGestures() {
    input.SetScreenSize(1080, 1920);
    engine.SetService<Input>(&input);
    answers = runner->AddComponent<Answers>();
    // Boards to spend, out of the tutorial, so each double tap the page
    // takes reaches the runner's hoverboard.
    Modules::totalSkis = 10;
    Modules::gameGuide = "NO";
    GameObject* holder = engine.CreateObject("Page");
    holder->SetActive(false);
    page = holder->AddComponent<PageMainGame>();
    // An inactive object is not created yet: the default sensitivity by hand.
    page->UpdateSwipeSensitivity();
  }
  // Hoverboards the runner has taken since the last call (each ends at once,
  // so the next double tap may take another).
  int BoardsUsed() {
    const int used = 10 - Modules::totalSkis;
    Modules::totalSkis = 10;
    Modules::useSkis = false;
    return used;
  }
  Input input;
  Answers* answers = nullptr;
  PageMainGame* page = nullptr;
};

TEST_F(PageGestures, OnePressMovesTheRunnerOneLaneHoweverFarItGoes) {
  page->InputButtonDown({540, 960});
  for (float x = 560; x <= 1060; x += 50) page->InputButtonStay({x, 960});
  Frames(30);
  EXPECT_EQ(hero->numberLaneOld, 1);
  EXPECT_EQ(hero->counters.laneChanges, 1);
  page->InputButtonUp();

  // The next press is a move of its own: down past 115.2 pixels rolls.
  page->InputButtonDown({540, 960});
  const float standing = hero->myCollider.Get()->GetTransform().LocalScale().y;
  page->InputButtonStay({540, 900});
  EXPECT_FLOAT_EQ(hero->myCollider.Get()->GetTransform().LocalScale().y, standing)
      << "below the vertical threshold";
  page->InputButtonStay({540, 840});
  EXPECT_FLOAT_EQ(hero->myCollider.Get()->GetTransform().LocalScale().y, standing / 2) << "rolling";
}

TEST_F(PageGestures, TwoTapsCloseInTimeAndPlaceUseTheHoverboard) {
  struct Case {
    const char* what;
    float secondsApart;
    Vec2 second;
    int uses;
  };
  const Case cases[] = {
      {"0.2 s and 20 pixels apart", 0.2f, {320, 300}, 1},
      {"0.3 s apart", 0.3f, {320, 300}, 0},
      {"quick but 40 pixels apart", 0.1f, {340, 300}, 0},
  };
  for (const Case& c : cases) {
    BoardsUsed();
    page->ResetDoubleTap();
    page->InputButtonDown({300, 300});
    page->InputButtonUp();
    Frames(static_cast<int>(c.secondsApart * 60 + 0.5f));
    page->InputButtonDown(c.second);
    page->InputButtonUp();
    EXPECT_EQ(BoardsUsed(), c.uses) << c.what;
    Frames(30);
  }
  // A third quick tap after a double tap starts a new pair.
  BoardsUsed();
  for (int i = 0; i < 3; ++i) {
    page->InputButtonDown({300, 300});
    page->InputButtonUp();
    Frames(3);
  }
  EXPECT_EQ(BoardsUsed(), 1);
}

TEST_F(PageGestures, EachFirstTapGetsItsOwnQuarterSecond) {
  // A far tap at 0.2 s becomes the new first tap; the first tap's timer
  // (due at 0.25 s) must not wipe it before the quick tap beside it.
  page->InputButtonDown({100, 100});
  Frames(12);
  page->InputButtonDown({700, 700});
  Frames(6);
  page->InputButtonDown({710, 705});
  EXPECT_EQ(BoardsUsed(), 1);
}

// A page that runs (its own scene: it resets itself into the menu), with a
// pause and a settings dialog, and an item-button template and its parent.
struct PageOnItsOwn : ::testing::Test {
  PageOnItsOwn() {
    Modules::engine = &engine;
    engine.SetService<Input>(&input);
    engine.AddSystem(&input);
    GameObject* holder = engine.CreateObject("CamContent");
    holder->SetActive(false);
    page = holder->AddComponent<PageMainGame>();
    pause = engine.CreateObject("MesPauseGame");
    pause->SetActive(false);
    pauseAnswers = pause->AddComponent<Answers>();
    setting = engine.CreateObject("MesSetting");
    setting->SetActive(false);
    settingAnswers = setting->AddComponent<Answers>();
    saveMe = engine.CreateObject("MesSaveMeBox");
    saveMe->SetActive(false);
    page->mesPauseGame = pause;
    page->mesSetting = setting;
    page->mesSaveMeBox = saveMe;

    buttons = engine.CreateObject("ContainButtonBuy");
    buttons->AddComponent<RectTransform>();
    page->containButtonBuy = buttons;
    itemTemplate = engine.CreateObject("ItemButton");
    itemTemplate->SetActive(false);
    itemTemplate->AddComponent<RectTransform>();
    itemTemplate->AddComponent<ButtonItemBuy>();
    engine.CreateObject("Icon", itemTemplate)->AddComponent<UiPicture>();
    engine.CreateObject("Number", itemTemplate)->AddComponent<UiText>();
    page->panelShowBuyItems = itemTemplate;
    holder->SetActive(true);
    engine.RunFrameSeconds(1 / 60.0);
  }
  ~PageOnItsOwn() override {
    Modules::statusGame = StatusGame::menu;
    Modules::totalHeadStart = headStart;
    Modules::totalScoreBooster = scoreBooster;
    Modules::codeHeroUse = codeHero;
    Modules::codeSkisUse = codeSkis;
    Modules::listHeroUse.clear();
    Modules::listSkisUse.clear();
    Modules::mainCharacter = nullptr;
    Modules::createEnemyLeft = nullptr;
    Modules::containButtonBuy = nullptr;
    Modules::containMainGame = nullptr;
    Modules::engine = nullptr;
  }
  void PressBack() {
    input.FeedKey(InputKey::kBack, true);
    engine.RunFrameSeconds(1 / 60.0);
    input.FeedKey(InputKey::kBack, false);
    engine.RunFrameSeconds(1 / 60.0);
  }

  int headStart = Modules::totalHeadStart, scoreBooster = Modules::totalScoreBooster;
  std::string codeHero = Modules::codeHeroUse, codeSkis = Modules::codeSkisUse;
  Engine engine;
  Input input;
  PageMainGame* page = nullptr;
  GameObject *pause = nullptr, *setting = nullptr, *saveMe = nullptr;
  Answers *pauseAnswers = nullptr, *settingAnswers = nullptr;
  GameObject *buttons = nullptr, *itemTemplate = nullptr;
};

TEST_F(PageOnItsOwn, TheBackKeyPausesARunOpensTheSettingsInTheMenuAndWaitsForAnOpenDialog) {
  ASSERT_EQ(Modules::statusGame, StatusGame::menu) << "the first frame resets into the menu";
  PressBack();
  EXPECT_EQ(settingAnswers->settingShown, 1);
  EXPECT_TRUE(setting->ActiveSelf());
  EXPECT_EQ(pauseAnswers->pauseShown, 0);

  setting->SetActive(false);
  Modules::statusGame = StatusGame::play;
  PressBack();
  EXPECT_EQ(pauseAnswers->pauseShown, 1);
  EXPECT_TRUE(pause->ActiveSelf());

  // With a dialog open the key is the dialog's.
  pause->SetActive(false);
  saveMe->SetActive(true);
  PressBack();
  Modules::statusGame = StatusGame::menu;
  PressBack();
  EXPECT_EQ(pauseAnswers->pauseShown, 1);
  EXPECT_EQ(settingAnswers->settingShown, 1);
}

TEST_F(PageOnItsOwn, ItemButtonsStandByStock) {
  struct Case {
    int headStarts, scoreBoosters;
    std::vector<std::pair<std::string, float>> expected;  // code and height, in order
  };
  const Case cases[] = {
      {3, 2, {{"headStart", 0}, {"scoreBooster", 120}}},
      {0, 2, {{"scoreBooster", 0}}},
      {1, 0, {{"headStart", 0}}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    Modules::totalHeadStart = c.headStarts;
    Modules::totalScoreBooster = c.scoreBoosters;
    page->ReCreateButtonItemBuys();
    engine.RunFrameSeconds(1 / 60.0);
    std::vector<std::pair<std::string, float>> made;
    for (GameObject* b : buttons->Children()) {
      made.emplace_back(b->GetComponent<ButtonItemBuy>()->codeItem,
                        b->GetComponent<RectTransform>()->anchoredPosition.y);
      const int stock = made.back().first == "headStart" ? c.headStarts : c.scoreBoosters;
      EXPECT_EQ(Modules::GetChildObject(b, "Number")->GetComponent<UiText>()->text,
                std::to_string(stock));
    }
    EXPECT_EQ(made, c.expected) << c.headStarts << " head starts, " << c.scoreBoosters
                                << " boosters";
    EXPECT_FALSE(Modules::allowUseHoverbike) << "the head start waits for the runner's leave";
  }
}

TEST_F(PageOnItsOwn, AResetLeavesNothingOfTheLastStartPending) {
  page->ClickPlayGame(false);
  page->CallLater("CheckAvatarEnemy", 1);
  page->ResetGame();
  for (int i = 0; i < 120; ++i) engine.RunFrameSeconds(1 / 60.0);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu)
      << "the walk-in of the cancelled start never began";
  EXPECT_FALSE(page->IsCallPending("CheckAvatarEnemy"));
  EXPECT_EQ(page->Runtime, 0);
}

TEST_F(PageOnItsOwn, TheRivalPanelWaitsUpToFiveSecondsForRivals) {
  GameObject* panel = engine.CreateObject("PanelHighScoreNow");
  panel->SetActive(false);
  engine.CreateObject("Avatar", panel)->AddComponent<UiPicture>();
  auto* name = engine.CreateObject("TextHighScore", panel)->AddComponent<UiText>();
  page->panelHighScoreNow = panel;
  const float best = Modules::totalScore;
  struct Case {
    const char* what;
    float rivalsAfter;  // seconds; < 0 never
    float shownAfter;
    std::string text;
    float target;
  };
  const Case cases[] = {
      {"no rivals at all", -1, 5, AllLanguages::playHighScore[Modules::indexLanguage], best},
      {"rivals after two seconds", 2, 2, "MIA", 4321},
  };
  for (const Case& c : cases) {
    panel->SetActive(false);
    Modules::fbHighScore.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbAvatarEnemy.clear();
    page->CheckAvatarEnemy();
    float shownAt = -1;
    for (int frame = 1; frame <= 7 * 60 && shownAt < 0; ++frame) {
      if (c.rivalsAfter >= 0 && frame == static_cast<int>(c.rivalsAfter * 60) - 10) {
        Modules::fbHighScore = {9000, 4321};
        Modules::fbNameEnemy = {"Zed", "Mia"};
        Modules::fbAvatarEnemy = {"Null", "Null"};
      }
      engine.RunFrameSeconds(1 / 60.0);
      if (panel->ActiveSelf()) shownAt = static_cast<float>(frame) / 60;
    }
    EXPECT_NEAR(shownAt, c.shownAfter, 0.05f) << c.what;
    EXPECT_EQ(name->text, c.text) << c.what;
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, c.target) << c.what;
  }
  Modules::fbHighScore.clear();
  Modules::fbNameEnemy.clear();
  Modules::fbAvatarEnemy.clear();
  Modules::totalScoreNow = 0;
}

TEST_F(PageOnItsOwn, ARunWithNothingAfterItGoesBackToTheMenu) {
  page->containMainGame = engine.CreateObject("ContainMainGame");
  auto seconds = [&](float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.RunFrameSeconds(1 / 60.0);
  };
  // The revive offer (or any dialog) holds the run over however long it shows.
  Modules::statusGame = StatusGame::over;
  saveMe->SetActive(true);
  seconds(8);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  saveMe->SetActive(false);
  seconds(4.9f);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  seconds(0.2f);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(PageOnItsOwn, OnlyTheFirstResetAfterARunEndsIt) {
  int ended = 0;
  page->beforeRunReset = [&ended] { ++ended; };
  page->ResetGame();
  EXPECT_EQ(ended, 0) << "no run has begun";
  page->runOpen = true;  // as the end of the walk-in leaves it
  Modules::statusGame = StatusGame::over;
  page->ResetGame();
  page->ResetGame();
  EXPECT_EQ(ended, 1);
}

TEST_F(PageOnItsOwn, AnUnknownSavedCharacterOrBoardFallsBackToTheFirst) {
  GameObject* heroA = engine.CreateObject("HeroA");
  heroA->SetActive(false);
  heroA->AddComponent<HeroModel>()->idHero = "001";
  GameObject* heroB = engine.CreateObject("HeroB");
  heroB->SetActive(false);
  heroB->AddComponent<HeroModel>()->idHero = "002";
  GameObject* boardA = engine.CreateObject("BoardA");
  boardA->AddComponent<SkisController>()->idSkis = "001";
  GameObject* boardB = engine.CreateObject("BoardB");
  boardB->AddComponent<SkisController>()->idSkis = "002";
  Modules::listHeroUse = {heroA, heroB};
  Modules::listSkisUse = {boardA, boardB};
  page->containMainGame = engine.CreateObject("ContainMainGame");

  struct Case {
    const char *hero, *board, *heroMade, *boardMade;
  };
  for (const Case c : {Case{"002", "002", "002", "BoardB"}, Case{"999", "777", "001", "BoardA"}}) {
    Modules::codeHeroUse = c.hero;
    Modules::codeSkisUse = c.board;
    page->CreateCharacters();
    GameObject* runner = Modules::mainCharacter.Get();
    ASSERT_NE(runner, nullptr) << c.hero;
    EXPECT_EQ(runner->GetComponent<HeroModel>()->idHero, c.heroMade);
    EXPECT_EQ(runner->GetComponent<HeroModel>()->mySkis.Get()->Name(), c.boardMade);
  }
}

}  // namespace
}  // namespace md::test
