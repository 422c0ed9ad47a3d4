// The mystery-box page: the boxes the player collected are opened one tap at
// a time (the box bursts, the aura flares, the prize shows half a second
// later and taps are refused for a second); a tap on the last prize leaves
// for the page that sent the player (Modules::nextPageOpenBox). It sits on
// the "MainCamera" child of Modules::containOpenBox.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "state/result_page.h"

namespace md {

class PageOpenMysteryBox : public Component, public ResultPage {
  MD_COMPONENT(PageOpenMysteryBox)
 public:
  std::vector<ObjectRef> listItemBonus;  // the five prize templates, in prize order
  ObjectRef containItemBonus;            // where the prize shows; animated by "TriOpen"
  ObjectRef mysteryBox, effectAura, effectExplosion;  // templates
  ObjectRef parentBox;  // where the box, aura and burst are made (null: containItemBonus's parent)
  ObjectRef mysteryBoxUse, effectAuraUse, itemBonus;  // made at run time
  ObjectRef textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
  float timeCreateItem = 0.5f;
  // The current box (page lifetime).
  bool openDone = false;
  bool allowTap = true;

  static void Describe(TypeBuilder<PageOpenMysteryBox>& t);

  // A closed box, ready for a tap.
  void CallStart() override;
  void TapScene();
  void CreateItemBonus();
  void AllowClickTap();

  void Update() override;

 private:
  GameObject* BoxParent() const;
  void ShowCounts();
  void ShowPrizeTexts();
  int language_ = -1;
  // The prize on show (its texts' index, its kind, what it paid), so that a
  // language change can write its texts again.
  int prize_ = -1;
  int prizeKind_ = 0;
  int paid_ = 0;
};

}  // namespace md
