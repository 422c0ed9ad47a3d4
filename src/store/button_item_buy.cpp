/*
 * Turns a press on a stocked item into a saved decrement and an effect on the runner. ClickButton
 * checks the game state and tutorial step, then hands the matching counter, save routine and item
 * kind to Spend. When the stock runs out, Spend closes the button and pushes the differing ones
 * down.
 */
#include "store/button_item_buy.h"

#include "runner/hero_controller.h"

#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/text_display.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_panel_body.h"
#include "platform/ui/ui_picture.h"
#include "state/main_page_control.h"
#include "state/modules.h"

namespace md {

void ButtonItemBuy::UseBoughtItem(GameObject* runner, TypeItems kind) {
  // The runner's item rules take a bought item as they take a picked-up one,
  // from the lane it runs in (a head start is a hoverbike flight).
  auto* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
  if (hero) hero->RunFunctionItem(kind, runner->GetTransform().Position().x, true);
}

void ButtonItemBuy::ClickButton() {
  if (Modules::statusGame != StatusGame::play) return;
  const bool tutorial = Modules::gameGuide == "YES";
  if (codeItem == kHeadStart) {
    if (!Modules::allowUseHoverbike) return;
    if (tutorial && Modules::stepGuide != 5) return;
    // The saved "NO" makes later presses take the ordinary path. The local `tutorial` keeps its
    // old value for this press, which still goes on to spend a head start below. RemoveGuide
    // follows a second later, leaving the closing text time to be read.
    if (tutorial) {
      // The tutorial's last lesson was this button.
      Modules::stepGuide = 6;
      if (GameObject* panel = Modules::panelGameGuide.Get()) {
        if (GameObject* text = Modules::GetChildObject(panel, "TextGuide"))
          SetLangText(text, AllLanguages::playBeginMove);
        if (GameObject* icon = Modules::GetChildObject(panel, "IconItemBuy"))
          if (auto* picture = icon->GetComponent<UiPicture>()) picture->SetEnabled(false);
      }
      Modules::gameGuide = "NO";
      Modules::SaveGameGuide();
      CallLater("RemoveGuide", 1);
    }
    if (Modules::totalHeadStart >= 1)
      Spend(Modules::totalHeadStart, &Modules::SaveHeadStart, TypeItems::hoverbike);
  } else if (codeItem == kScoreBooster) {
    if (tutorial) return;
    if (Modules::totalScoreBooster >= 1)
      Spend(Modules::totalScoreBooster, &Modules::SaveScoreBooster, TypeItems::scoreBooster);
  }
}

// `stock` refers to the shared counter itself, so the decrement must come before `save` for the
// new count to be stored. With 1 left, 0 is saved and shown, the item takes effect, and then the
// button closes.
void ButtonItemBuy::Spend(int& stock, void (*save)(), TypeItems kind) {
  --stock;
  save();
  if (GameObject* number = Modules::GetChildObject(&Object(), "Number"))
    if (auto* text = number->GetComponent<TextDisplay>())
      text->SetText(std::to_string(stock < 0 ? 0 : stock));
  UseBoughtItem(Modules::mainCharacter.Get(), kind);
  if (stock <= 0) {
    stock = 0;
    CloseDialog(&Object());
    AddForeDown();
  }
}

void ButtonItemBuy::RemoveGuide() {
  if (GameObject* panel = Modules::panelGameGuide.Get()) panel->SetActive(false);
  if (MainPageControl* page = FindMainPage()) page->ShowMissionsChallenge();
}

void ButtonItemBuy::AddForeDown() {
  GameObject* parent = Modules::containButtonBuy.Get();
  if (!parent) return;
  for (GameObject* child : parent->Children()) {
    auto* other = child->GetComponent<ButtonItemBuy>();
    // Comparing codes skips this button as well as others of its kind; the rest get a strong
    // downward force to fill the gap.
    if (!other || other->codeItem == codeItem) continue;
    if (auto* body = child->GetComponent<UiPanelBody>()) body->AddForce({1, -7000});
  }
}

}  // namespace md
