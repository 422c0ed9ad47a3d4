/*
 * Turns clicks on the shop rows into purchases and shows the outcome. A button calls the rules
 * with its codeItem, and the result picks the path: a refusal puts a coloured message in the row
 * and schedules ReturnValueTotal to take it away, while a purchase rewrites the coin label and the
 * row. OnCreate stores the note's colour first, because that is what ReturnValueTotal restores.
 */
#include "store/shop_rows.h"

#include "state/economy.h"
#include "localisation/all_languages.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"
#include "state/result_page.h"
#include "state/page_links.h"
#include "store/store_text.h"
#include "store/shop_rules.h"

namespace md {

void BuyItemController::LoadDataNow() { SetTextOn(textTotal, SingleUseRestText(codeItem), true); }

void ButtonBuyItem::OnCreate() {
  if (UiText* note = TextOn(textNote)) originColorNote = note->color;
  // The label shows the table's price; nothing reads it back.
  const int price = SingleUsePrice(codeItem);
  // An unknown code has price -1 and leaves the label blank, while a price of 0 would print as 0.
  if (UiText* cost = TextOn(textCost)) cost->text = price < 0 ? "" : std::to_string(price);
}

void ButtonBuyItem::Refuse(const std::string& message) {
  SetTextOn(textNote, message, true);
  if (UiText* note = TextOn(textNote)) note->color = colorNotCoin;
  // A second refusal drops the timer of the first, so its message gets the full delay. The string
  // is the operation name registered in Describe.
  CancelCall("ReturnValueTotal");
  CallLater("ReturnValueTotal", 1);
}

void ButtonBuyItem::ButtonClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const int lang = Modules::indexLanguage;
  switch (BuySingleUse(codeItem)) {
    case ShopResult::kNotEnoughCoin:
      Refuse(AllLanguages::shopNotEnough[lang]);
      return;
    case ShopResult::kMaxNumber:
      Refuse(AllLanguages::shopMaxNumber[lang]);
      return;
    case ShopResult::kBought:
      break;
    default:
      return;
  }
  if (UiText* coin = TextOn(textCoin)) coin->text = std::to_string(Modules::totalCoin);
  // A stocked item stays on this page and refreshes its line; the chest box goes on to the page
  // switch below.
  if (codeItem != static_cast<int>(SingleUseCode::kChestBox)) {
    SetTextOn(textNote, SingleUseRestText(codeItem), true);
    return;
  }
  // The box is opened at once on the mystery-box page, which comes back here.
  Modules::nextPageOpenBox = "ShopItems";
  SwitchPage(Modules::containOpenBox.Get(), Modules::containShopItem.Get());
  StartPageOn(Modules::containOpenBox.Get());
}

void ButtonBuyItem::ReturnValueTotal() {
  SetTextOn(textNote, SingleUseRestText(codeItem), true);
  if (UiText* note = TextOn(textNote)) note->color = originColorNote;
}

void UpgradesController::OnCreate() {
  LoadDataNow();
  if (GameObject* note = textNote.Get()) note->SetActive(false);
}

void UpgradesController::LoadDataNow() {
  const int level = UpgradeLevel(codeItem);
  if (UiText* cost = TextOn(textCost)) cost->text = std::to_string(UpgradePrice(level, maxCost));
  // The casts keep the division from truncating: level 3 of 6 fills 0.5, not 0.
  if (GameObject* bar = progressBox.Get())
    if (auto* picture = bar->GetComponent<UiPicture>())
      picture->fillAmount = static_cast<float>(level) / static_cast<float>(Modules::maxLevelItem);
}

void ButtonUpgradesItem::OnCreate() {
  if (UiText* note = TextOn(textNote)) originColorNote = note->color;
}

void ButtonUpgradesItem::ButtonClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  GameObject* row = Object().Parent() ? Object().Parent()->Parent() : nullptr;
  auto* controller = row ? row->GetComponent<UpgradesController>() : nullptr;
  // The charge uses the row's own cap so that it equals the price on the label; without a
  // controller it falls back to the same default as that field.
  const float maxCost = controller ? controller->maxCost : 256000;
  const int lang = Modules::indexLanguage;
  switch (BuyUpgrade(codeItem, maxCost)) {
    case ShopResult::kNotEnoughCoin:
      ShowError(AllLanguages::shopNotEnough[lang]);
      return;
    case ShopResult::kMaxLevel:
      ShowError(AllLanguages::shopMaxLevel[lang]);
      return;
    case ShopResult::kBought:
      if (UiText* coin = TextOn(textCoin)) coin->text = std::to_string(Modules::totalCoin);
      // The level has risen, so price and bar are both redrawn: going from level 0 to 1 moves the
      // label from 500 to 1000, if maxCost allows.
      if (controller) controller->LoadDataNow();
      return;
    default:
      return;
  }
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
  if (GameObject* bar = progressBox.Get()) bar->SetActive(false);
  if (GameObject* note = textNote.Get()) note->SetActive(true);
  SetTextOn(textNote, errorData, true);
  if (UiText* note = TextOn(textNote)) note->color = colorError;
  CancelCall("ReturnValueTotal");
  CallLater("ReturnValueTotal", 1);
}

// Undoes ShowError: the bar returns, and the note is emptied, given its first colour and hidden
// until the next message.
void ButtonUpgradesItem::ReturnValueTotal() {
  if (GameObject* bar = progressBox.Get()) bar->SetActive(true);
  if (UiText* note = TextOn(textNote)) {
    note->text.clear();
    note->color = originColorNote;
  }
  if (GameObject* note = textNote.Get()) note->SetActive(false);
}

}  // namespace md
