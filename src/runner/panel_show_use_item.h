// One power-up's countdown panel on the HUD (made by Modules::SetPanelShowItem
// from the left or right panel template, under Modules::containMesItems).
// It counts the power-up's time in physics steps, so a paused game holds it;
// a flight holds the other countdowns still. When the time is up it closes,
// ends its power-up on the runner, and lets the panels above it on its side
// fall into the freed place.
//
// Lifetimes: everything here lives with the panel, which lives while its
// power-up is in force; a game over destroys every panel at once.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ranges.h"
#include "state/item_panel.h"

namespace md {

class UiPicture;

class PanelShowUseItem : public Component, public ItemPanel {
  MD_COMPONENT(PanelShowUseItem)

 public:
  int numberSlot = 0;  // even slots stack on the left, odd on the right
  TypeItems codeItemNow = TypeItems::coin;
  RangeF timeUseItem;
  int totalTime = 0;    // the drawn duration, in physics steps
  int runTimeCool = 0;  // steps counted
  bool handleContent = true;  // closing also ends the power-up on the runner
  float slotHeight = 60;      // canvas units between two slots of a column
  Vec2 pushStart{1, -7000};   // the push that drops a panel into its slot

  static void Describe(TypeBuilder<PanelShowUseItem>& t);

  void Start() override;
  void PhysicsStep() override;

  // ItemPanel
  TypeItems CodeItem() const override { return codeItemNow; }
  int NumberSlot() const override { return numberSlot; }
  bool Counting() const override { return !closing_; }
  void SetUp(int slot, TypeItems code, RangeF time, const std::shared_ptr<const Sprite>& icon,
             const std::string& number) override;
  void ResetTime(RangeF newTime) override;
  void RemovePanel(bool handleContentInput) override;

  void SetClosePanel();
  void DestroyPanel();
  // The bar's fill: the share of the time still to run.
  float Remaining() const;

 private:
  void Place();
  void Push();
  UiPicture* imgProgressBar_ = nullptr;
  bool closing_ = false;
};

}  // namespace md
