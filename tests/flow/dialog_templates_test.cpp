// The authored dialogs and pages as the game loads them: every button calls
// an operation its target has, the dialogs open and close through their
// animator, and a save-me offer plays out through the templates' own buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "collection/collection_types.h"
#include "flow/pause_dialogs.h"
#include "flow/result_pages.h"
#include "flow/run_dialogs.h"
#include "localisation/language_fonts.h"
#include "platform/animation/animation_library.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_types.h"
#include "state/show_result_page.h"
#include "tests/platform/prefs/temp_dir.h"
#include "tests/support/save_fixture.h"
#include "world/world_types.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

// Paths are the template names under which the asset loader files them, relative to the templates
// folder.
const char* const kTemplates[] = {
    "ui/dialogs/save_me",      "ui/dialogs/buy_keys",        "ui/dialogs/bonus_first",
    "ui/dialogs/pause",        "ui/dialogs/time_count",      "ui/dialogs/count_number",
    "ui/dialogs/banner_bonus", "ui/dialogs/banner_win_lose", "ui/pages/high_score",
    "ui/pages/open_box",       "ui/pages/achievement"};
// The subset that is opened and closed alone through an Animator on the dialog's root object.
const char* const kDialogs[] = {"ui/dialogs/save_me", "ui/dialogs/buy_keys",
                                "ui/dialogs/bonus_first", "ui/dialogs/pause"};

// Copies the UI assets into a temporary folder, loads them there and gives each test a fresh
// engine with the templates ready to instantiate.
struct DialogTemplates : SaveFixture {
  DialogTemplates() {
    Launch();
    SetLogLevel(LogLevel::kError);
    // Only the UI's own templates and the clips: the rest of the game's
    // assets need types this library does not know.
    const fs::path src = MD_ASSET_DIR;
    // The folder layout is kept in the copy, because the template names tested here come from it.
    for (const char* sub : {"clips", "templates/ui/dialogs", "templates/ui/pages"}) {
      fs::create_directories(assets / sub);
      fs::copy(src / sub, assets / sub, fs::copy_options::recursive);
    }
    // Component types have to be known before the templates that use them are loaded, so all
    // registration comes ahead of LoadDirectory.
    RegisterUiTypes(engine.Types());
    RegisterRenderTypes(engine.Types());  // the pages' cameras
    RegisterAnimationTypes(engine.Types());
    RegisterWorldTypes(engine.Types());
    RegisterCollectionTypes(engine.Types());
    RegisterFlowPageTypes(engine.Types());
    RegisterLanguageFontAssets(engine.Assets());
    engine.SetService<AnimationLibrary>(&clips);
    std::string error;
    // Clips load first and their asset kinds are registered next, so that the templates loaded
    // after them can refer to clips.
    loaded = clips.LoadDirectory(assets.string(), &error);
    clips.RegisterAssetKinds(engine.Assets());
    // The short circuit skips the templates when the clips failed, so the error text still tells
    // of the clips.
    loaded = loaded && engine.Assets().LoadDirectory(assets.string(), &error);
    loadError = error;
  }
  // The Modules fields are static and outlive this engine, so references to its objects are
  // dropped and the values the tests change are put back.
  ~DialogTemplates() override {
    for (ObjectRef* ref :
         {&Modules::mesSaveMeBox, &Modules::mesNotEnoughKey, &Modules::bonusFirstBox,
          &Modules::containHighScore, &Modules::containOpenBox, &Modules::containAchievement,
          &Modules::panelTextEffectBonus, &Modules::panelTextEffectWinLose})
      *ref = ObjectRef();
    Modules::statusGame = StatusGame::menu;
    Modules::totalMysteryBox = 0;
    Modules::nextPageOpenBox = "ShowAchievement";
  }
  // Collects the object itself and then its descendants, each parent ahead of its children; out is
  // appended to and not cleared.
  static void Walk(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (GameObject* child : o->Children()) Walk(child, out);
  }
  // Every dialog and page under one canvas that hands them to the shared
  // record, as the game's canvas does.
  void MakeGameCanvas() {
    GameObject* canvas = engine.CreateObject("Canvas");
    // Kept inactive while the pages and then PublishPages are added, so the publishing starts with
    // every page already in place.
    canvas->SetActive(false);
    for (const char* name : kTemplates)
      engine.Instantiate(*engine.Assets().FindTemplate(name), canvas);
    canvas->AddComponent<PublishPages>();
    canvas->SetActive(true);
  }
  // Counts 60 frames to the second and rounds to the nearest: 1.0 / 60 runs one frame, 0.5 runs
  // 30.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.RunFrame(100);
  }

  // Declared before assets, whose initialiser reads temp.path; members are initialised in order of
  // declaration.
  TempDir temp;
  fs::path assets = fs::path(temp.path) / "assets";
  AnimationLibrary clips;
  // Google Test's fatal assertions cannot be used in a constructor, so the outcome is kept here
  // and each test asserts it first.
  bool loaded = false;
  std::string loadError;
};

// Looks at the loaded templates themselves without instantiating them, so a misspelt operation
// name in the data fails here and not at a player's tap.
TEST_F(DialogTemplates, EveryButtonCallsAnOperationItsTargetHas) {
  ASSERT_TRUE(loaded) << loadError;
  for (const char* name : kTemplates) {
    SCOPED_TRACE(name);
    GameObject* source = engine.Assets().FindTemplate(name);
    ASSERT_NE(source, nullptr);
    std::vector<GameObject*> tree;
    Walk(source, tree);
    for (GameObject* o : tree)
      if (auto* button = o->GetComponent<UiButton>())
        for (const UiCall& call : button->onClick) {
          GameObject* target = call.target.Get();
          ASSERT_NE(target, nullptr) << o->Name();
          bool found = false;
          // A call names an object and an operation but no component, so one match on any
          // component is enough. A slot may be empty, and FindOperation gives a negative number
          // when the type has no such operation.
          for (size_t slot = 0; slot < target->ComponentSlots(); ++slot)
            if (Component* c = target->ComponentAt(slot))
              found = found || c->GetType().FindOperation(call.operation) >= 0;
          EXPECT_TRUE(found) << o->Name() << " calls " << call.operation << " on "
                             << target->Name();
        }
  }
}

// One frame after each request the animator must be in the new state; half a second is then
// allowed for the clip to finish. The dialog has to stay active while it closes, or the closing
// animation would not be seen.
TEST_F(DialogTemplates, DialogsOpenAndCloseThroughTheirAnimator) {
  ASSERT_TRUE(loaded) << loadError;
  GameObject* canvas = engine.CreateObject("Canvas");
  for (const char* name : kDialogs) {
    SCOPED_TRACE(name);
    GameObject* dialog = engine.Instantiate(*engine.Assets().FindTemplate(name), canvas);
    EXPECT_FALSE(dialog->ActiveSelf()) << "closed until something opens it";
    auto* animator = dialog->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    OpenDialog(dialog);
    Seconds(1.0 / 60);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    Seconds(0.5);
    CloseDialog(dialog);
    Seconds(1.0 / 60);
    EXPECT_EQ(animator->CurrentStateName(), "Close");
    EXPECT_TRUE(dialog->ActiveSelf());
    Seconds(0.5);
    EXPECT_FALSE(dialog->ActiveSelf()) << "the closing animation's end closes it";
  }
}

// Follows the whole path by clicks: the offer, Revive without a key, the dialog about missing
// keys, and Cancel there.
TEST_F(DialogTemplates, ASaveMeOfferWithoutKeysGoesThroughTheTemplatesButtons) {
  ASSERT_TRUE(loaded) << loadError;
  // With no keys, Revive cannot be paid for and must lead to the other dialog.
  Modules::totalKey = 0;
  Modules::statusGame = StatusGame::over;
  MakeGameCanvas();
  ASSERT_TRUE(Modules::mesSaveMeBox) << "published by the canvas";
  ASSERT_TRUE(Modules::mesNotEnoughKey);
  ASSERT_TRUE(Modules::containAchievement);
  ASSERT_TRUE(Modules::panelTextEffectWinLose);

  ASSERT_TRUE(MessageSaveMe::Offer());
  Seconds(0.5);
  GameObject* box = Modules::mesSaveMeBox.Get();
  Modules::GetChildObject(box, "Revive")->GetComponent<UiButton>()->Click();
  // The second tap comes before any frame has run, as from an impatient player; the outcome must
  // be the same as for one tap.
  Modules::GetChildObject(box, "Revive")->GetComponent<UiButton>()->Click();
  GameObject* keys = Modules::mesNotEnoughKey.Get();
  EXPECT_TRUE(keys->ActiveSelf());
  Seconds(0.5);
  EXPECT_FALSE(box->ActiveSelf());
  Modules::GetChildObject(keys, "Cancel")->GetComponent<UiButton>()->Click();
  Seconds(0.5);
  EXPECT_FALSE(keys->ActiveSelf());
}

// Time scale 0 means the run is held. The countdown has to advance all the same, since it is what
// sets the scale back to 1.
TEST_F(DialogTemplates, TheAuthoredCountdownResumesTheRunAfterThreeTicks) {
  ASSERT_TRUE(loaded) << loadError;
  GameObject* canvas = engine.CreateObject("Canvas");
  GameObject* pause = engine.Instantiate(*engine.Assets().FindTemplate("ui/dialogs/pause"), canvas);
  // Made under the same canvas as the pause dialog, because Resume finds the countdown among its
  // neighbours.
  GameObject* count =
      engine.Instantiate(*engine.Assets().FindTemplate("ui/dialogs/time_count"), canvas);
  OpenDialog(pause);
  pause->GetComponent<MessagePauseGame>()->ShowMessageBox();
  Seconds(0.5);
  Modules::GetChildObject(pause, "Resume")->GetComponent<UiButton>()->Click();
  EXPECT_TRUE(count->ActiveSelf()) << "the countdown beside the pause dialog is found";
  // Two bounds enclose the third tick: the run is still held 2.5 s after Resume and goes on by 3.5
  // s.
  Seconds(2.5);
  EXPECT_EQ(engine.GetClock().TimeScale(), 0);
  Seconds(1);
  EXPECT_EQ(engine.GetClock().TimeScale(), 1) << "the number's clip ticks the count down";
  EXPECT_FALSE(count->ActiveSelf());
  EXPECT_FALSE(pause->ActiveSelf());
}

// The same tap area does two things: the first tap opens the box, and a tap with no box left moves
// on to the page named in nextPageOpenBox.
TEST_F(DialogTemplates, TheAuthoredBoxPageOpensABoxAndHandsOverToTheLeaderboards) {
  ASSERT_TRUE(loaded) << loadError;
  MakeGameCanvas();
  Modules::totalMysteryBox = 1;
  Modules::nextPageOpenBox = "ShowAchievement";
  ShowResultPage(Modules::containOpenBox, ObjectRef());
  GameObject* page = Modules::containOpenBox.Get();
  UiButton* tap = Modules::GetChildObject(page, "TapArea")->GetComponent<UiButton>();
  tap->Click();
  // Leaves time for the opening to reach the point where the prize title is shown.
  Seconds(1.1);
  GameObject* title = Modules::GetChildObject(page, "PrizeTitle");
  EXPECT_TRUE(title->ActiveSelf());
  EXPECT_FALSE(title->GetComponent<UiText>()->text.empty());
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  // No frame runs after this click, so the change of page must happen within the click itself.
  tap->Click();
  EXPECT_FALSE(page->ActiveSelf());
  EXPECT_TRUE(Modules::containAchievement.Get()->ActiveSelf());
  GameObject* play = Modules::GetChildObject(Modules::containAchievement.Get(), "Play");
  EXPECT_EQ(play->GetComponentInChildren<UiText>()->text, "PLAY");
}

}  // namespace
}  // namespace md::test
