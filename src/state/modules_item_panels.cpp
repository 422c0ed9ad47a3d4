// The power-up countdown panels the shared record opens on the HUD: one per
// kind in force, stacked in two columns; a renewed power-up restarts its own
// panel instead of adding one.
#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/item_panel.h"
#include "state/modules.h"

namespace md {

int ChooseItemSlot(const std::vector<int>& used, bool oddOnly) {
  const int fallback = oddOnly ? 1 : 0;
  if (used.empty()) return fallback;
  const int highest = *std::max_element(used.begin(), used.end());
  for (int s = 0; s <= highest + 2; ++s) {
    if (oddOnly && s % 2 == 0) continue;
    if (std::find(used.begin(), used.end(), s) == used.end()) return s;
  }
  return fallback;
}

void Modules::SetPanelShowItem(TypeItems codeItem, const SpriteRef& icon) {
  GameObject* contain = containMesItems.Get();
  if (!contain) return;
  std::vector<int> used;
  for (GameObject* child : contain->Children()) {
    auto* panel = child->GetComponent<ItemPanel>();
    if (!panel) continue;
    // A panel in the moment of closing is renewed too: its power-up goes on.
    if (panel->CodeItem() == codeItem) {
      if (auto* a = child->GetComponent<Animator>()) {
        a->ResetTrigger("TriOpen");
        a->ResetTrigger("TriClose");
        a->SetTrigger("TriOpen");
      }
      panel->ResetTime(GetTimeItemUse(codeItem));
      return;
    }
    used.push_back(panel->NumberSlot());
  }
  // The in-run item buttons take the left column while there are any.
  const bool oddOnly = totalHeadStart != 0 || totalScoreBooster != 0;
  const int slot = ChooseItemSlot(used, oddOnly);
  GameObject* source = (slot % 2 == 0 ? panelShowEatItemsLeft : panelShowEatItemsRight).Get();
  if (!source) return;
  GameObject* copy = contain->GetEngine().Instantiate(*source, contain);
  copy->SetActive(true);
  auto* panel = copy->GetComponent<ItemPanel>();
  if (!panel) {
    contain->GetEngine().Destroy(copy);
    return;
  }
  // The hoverboard's panel counts the boards left after this one.
  const std::string number =
      codeItem == TypeItems::hoverboard ? std::to_string(std::max(totalSkis - 1, 0)) : "";
  panel->SetUp(slot, codeItem, GetTimeItemUse(codeItem), icon, number);
  if (auto* a = copy->GetComponent<Animator>()) a->SetTrigger("TriOpen");
}

}  // namespace md
