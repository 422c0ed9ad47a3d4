// The rows of the shop's two panels: a single-use item's buy button and stock
// line, and an upgrade's price, progress bar and buy button. Prices come from
// the rules (store/shop_rules.h); the price labels only show them.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace md {

// The stock line of one single-use row.
class BuyItemController : public Component {
  MD_COMPONENT(BuyItemController)

 public:
  int codeItem = 0;
  ObjectRef textTotal;

  static void Describe(TypeBuilder<BuyItemController>& t) {
    t.Field("codeItem", &BuyItemController::codeItem)
        .Field("textTotal", &BuyItemController::textTotal)
        .Operation("LoadDataNow", &BuyItemController::LoadDataNow);
  }
  void OnCreate() override { LoadDataNow(); }
  // The line at rest: "Total:" and the stock, or the chest box's note.
  void LoadDataNow();
};

// The buy button of one single-use row.
class ButtonBuyItem : public Component {
  MD_COMPONENT(ButtonBuyItem)

 public:
  int codeItem = 0;
  ObjectRef textCost;  // shows the price
  ObjectRef textNote;  // the row's status line
  ObjectRef textCoin;  // the page's coin label
  Color colorNotCoin{1, 0, 0, 1};
  Color originColorNote{1, 1, 1, 1};

  static void Describe(TypeBuilder<ButtonBuyItem>& t) {
    t.Field("codeItem", &ButtonBuyItem::codeItem)
        .Field("textCost", &ButtonBuyItem::textCost)
        .Field("textNote", &ButtonBuyItem::textNote)
        .Field("textCoin", &ButtonBuyItem::textCoin)
        .Field("colorNotCoin", &ButtonBuyItem::colorNotCoin)
        .Operation("ButtonClick", &ButtonBuyItem::ButtonClick)
        .Operation("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal);
  }
  void OnCreate() override;
  void ButtonClick();
  void ReturnValueTotal();

 private:
  void Refuse(const std::string& message);
};

// The price, progress and message line of one upgrade row.
class UpgradesController : public Component {
  MD_COMPONENT(UpgradesController)

 public:
  int codeItem = 0;
  ObjectRef progressBox;  // a picture filled to level / maxLevelItem
  ObjectRef textCost;
  ObjectRef textNote;
  float maxCost = 256000;

  static void Describe(TypeBuilder<UpgradesController>& t) {
    t.Field("codeItem", &UpgradesController::codeItem)
        .Field("progressBox", &UpgradesController::progressBox)
        .Field("textCost", &UpgradesController::textCost)
        .Field("textNote", &UpgradesController::textNote)
        .Field("maxCost", &UpgradesController::maxCost)
        .Operation("LoadDataNow", &UpgradesController::LoadDataNow);
  }
  void OnCreate() override;
  void LoadDataNow();
};

// The buy button of one upgrade row (a grandchild of the row).
class ButtonUpgradesItem : public Component {
  MD_COMPONENT(ButtonUpgradesItem)

 public:
  int codeItem = 0;
  ObjectRef progressBox;  // hidden while a message shows
  ObjectRef textCost;
  ObjectRef textNote;
  ObjectRef textCoin;
  Color colorError{1, 0, 0, 1};
  Color originColorNote{1, 1, 1, 1};

  static void Describe(TypeBuilder<ButtonUpgradesItem>& t) {
    t.Field("codeItem", &ButtonUpgradesItem::codeItem)
        .Field("progressBox", &ButtonUpgradesItem::progressBox)
        .Field("textCost", &ButtonUpgradesItem::textCost)
        .Field("textNote", &ButtonUpgradesItem::textNote)
        .Field("textCoin", &ButtonUpgradesItem::textCoin)
        .Field("colorError", &ButtonUpgradesItem::colorError)
        .Operation("ButtonClick", &ButtonUpgradesItem::ButtonClick)
        .Operation("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal);
  }
  void OnCreate() override;
  void ButtonClick();
  void ShowError(const std::string& errorData);
  void ReturnValueTotal();
};

}  // namespace md
