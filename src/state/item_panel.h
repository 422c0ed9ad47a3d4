// A power-up's countdown panel on the HUD, as the shared record sees it: the
// record makes the panels (SetPanelShowItem) and the runner closes them; the
// component lives above this layer and counts down in physics steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ranges.h"
#include "state/item_types.h"

namespace md {

struct Sprite;

class ItemPanel {
 public:
  virtual ~ItemPanel() = default;
  virtual TypeItems CodeItem() const = 0;
  virtual int NumberSlot() const = 0;
  // False once the panel has started closing (it is gone a moment later).
  virtual bool Counting() const = 0;
  // A new panel: its slot (placing it), kind, duration range, icon and the
  // number it shows ("" for none).
  virtual void SetUp(int slot, TypeItems code, RangeF time, const std::shared_ptr<const Sprite>& icon,
                     const std::string& number) = 0;
  // Draws a new duration from `newTime` and starts counting again.
  virtual void ResetTime(RangeF newTime) = 0;
  // Closes the panel on the next step; with `handleContent` false the
  // power-up has already been ended by the caller.
  virtual void RemovePanel(bool handleContent) = 0;
};

// An in-run item button under Modules::containButtonBuy, by the code of
// the item it buys ("headStart", "scoreBooster"): the hoverbike permission
// locks the head-start button.
class ItemButtonCode {
 public:
  virtual ~ItemButtonCode() = default;
  virtual const std::string& ButtonCode() const = 0;
};

// The slot a new panel takes, given the slots in use: the lowest free one
// up to two past the highest (odd ones only when the item buttons hold the
// left column); slot 0 (or 1) when none is free in that range.
int ChooseItemSlot(const std::vector<int>& used, bool oddOnly);

}  // namespace md
