// An item button of a run: spends one bought head start or score booster
// while the run is in play. The main page makes one per stocked item from its
// template, under Modules::containButtonBuy; the buttons stand on each other
// (2D bodies) and drop into the place of one that closes.
//
// The head start is also the tutorial's last lesson: pressed at its step it
// ends the tutorial.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "state/item_types.h"

namespace md {

class GameObject;

class ButtonItemBuy : public Component {
  MD_COMPONENT(ButtonItemBuy)

 public:
  static constexpr const char* kHeadStart = "headStart";
  static constexpr const char* kScoreBooster = "scoreBooster";

  std::string codeItem = kHeadStart;

  static void Describe(TypeBuilder<ButtonItemBuy>& t) {
    t.Field("codeItem", &ButtonItemBuy::codeItem)
        .Operation("ClickButton", &ButtonItemBuy::ClickButton)
        .Operation("RemoveGuide", &ButtonItemBuy::RemoveGuide)
        .Operation("AddForeDown", &ButtonItemBuy::AddForeDown);
  }

  void ClickButton();
  void RemoveGuide();
  void AddForeDown();

  // How the runner takes an item bought in the shop (the runner's power-ups
  // answer it); `kind` is hoverbike or scoreBooster.
  static void UseBoughtItem(GameObject* runner, TypeItems kind);

 private:
  // One less in stock; shows the count and closes the button at 0.
  void Spend(int& stock, void (*save)(), TypeItems kind);
};

}  // namespace md
