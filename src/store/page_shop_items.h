// The shop page: the player's coins, keys and best score, and two panels
// behind two tabs: single-use items bought with coins, and the upgrades of
// the timed power-ups. It sits on the "MainCamera" child of its container
// (Modules::containShopItem) and opens with CallStart once that is shown.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "state/result_page.h"

namespace md {

class PageShopItems : public Component, public ResultPage {
  MD_COMPONENT(PageShopItems)

 public:
  // The page's container; it becomes Modules::containShopItem when the main
  // page has not named one.
  ObjectRef container;
  ObjectRef textKey, textCoin, textHighScore;
  ObjectRef panelBuyItem, panelUpgrades;
  ObjectRef textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse, textPlay;
  std::vector<ObjectRef> textBuy;
  ObjectRef textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote, textHeadStart,
      textHeadStartNote, textScoreBooster, textScoreBoosterNote;
  ObjectRef textJetpack, textJetpackNote, textSuperSneaker, textSuperSneakerNote, textMagnet,
      textMagnetNote, textMultiplier, textMultiplierNote, textHoverbike, textHoverbikeNote,
      textHoverboardU, textHoverboardUNote;
  std::vector<ObjectRef> listSingleItems;

  static void Describe(TypeBuilder<PageShopItems>& t);

  void OnCreate() override;
  void Start() override;
  void Update() override;

  // Opens the page (the menu's and the leaderboard's shop buttons, and the
  // mystery-box page when its box was bought here).
  void CallStart() override;
  void UpdateCoins();
  void UpdateKeys();
  void ButtonBuyItemClick();
  void ButtonUpgradesClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();
  void ChangeAllLanguage();

  // The page of the container Modules::containShopItem names (null: none).
  static PageShopItems* Find();

 private:
  class Input* input_ = nullptr;  // the back key, read every frame
};

}  // namespace md
