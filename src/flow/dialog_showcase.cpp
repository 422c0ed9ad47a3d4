/*
 * Stages a single dialog, page or banner with made-up totals. Start first writes the authored
 * values into the shared Modules record, then takes the branch named by show and opens that one
 * through the record's references. For the mystery box it can also schedule a tap, which TapBox
 * passes to the page. A name that matches no branch opens nothing.
 */
#include "flow/dialog_showcase.h"

#include "collection/page_open_mystery_box.h"
#include "flow/pause_dialogs.h"
#include "flow/run_dialogs.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_dialog.h"
#include "state/modules.h"
#include "state/show_result_page.h"

namespace md {

void DialogShowcase::Describe(TypeBuilder<DialogShowcase>& t) {
  t.Field("show", &DialogShowcase::show)
      .Field("keys", &DialogShowcase::keys)
      .Field("coins", &DialogShowcase::coins)
      .Field("score", &DialogShowcase::score)
      .Field("boxes", &DialogShowcase::boxes)
      .Field("tapAfter", &DialogShowcase::tapAfter)
      .Operation("TapBox", &DialogShowcase::TapBox);
}

void DialogShowcase::Start() {
  // Written before any branch runs, so that what opens finds these values in place. The run's own
  // coins are a fifth of the total: 1250 gives 250.
  Modules::totalKey = keys;
  Modules::totalCoin = coins;
  Modules::scorePlayer = score;
  Modules::coinPlayer = coins / 5;
  Modules::totalMysteryBox = boxes;
  if (show == "saveMe") {
    Modules::statusGame = StatusGame::over;
    MessageSaveMe::Offer();
  } else if (show == "buyKeys") {
    OpenDialog(Modules::mesNotEnoughKey.Get());
    if (GameObject* o = Modules::mesNotEnoughKey.Get())
      if (auto* d = o->GetComponent<MessageBuyKeys>()) d->StartShowMessage();
  } else if (show == "bonusFirst") {
    OpenDialog(Modules::bonusFirstBox.Get());
  } else if (show == "pause" || show == "timeCount") {
    // The pause dialog is looked for among the direct children, not through Modules. "timeCount"
    // takes the same path and then presses the dialog's close button.
    for (GameObject* child : Object().Children())
      if (auto* pause = child->GetComponent<MessagePauseGame>()) {
        OpenDialog(child);
        pause->ShowMessageBox();
        if (show == "timeCount") pause->ButtonCloseClick();
      }
  } else if (show == "bannerBonus") {
    Modules::ShowMessageBonusRoad(2);
  } else if (show == "bannerWin") {
    Modules::ShowMessageWinLose(0, "WIN x3", 500);
  } else if (show == "highScore") {
    Modules::totalScore = score;
    ShowResultPage(Modules::containHighScore, ObjectRef());
  } else if (show == "openBox") {
    Modules::nextPageOpenBox = "ShowAchievement";
    ShowResultPage(Modules::containOpenBox, ObjectRef());
    if (tapAfter >= 0) CallLater("TapBox", tapAfter);
  } else if (show == "achievement") {
    Modules::showScorePlay = true;
    ShowResultPage(Modules::containAchievement, ObjectRef());
  }
}

// Finds the page at the time of the call and goes through TapScene, so the page's own refusal of
// taps applies here too.
void DialogShowcase::TapBox() {
  if (GameObject* page = Modules::containOpenBox.Get())
    if (auto* box = page->GetComponentInChildren<PageOpenMysteryBox>()) box->TapScene();
}

}  // namespace md
