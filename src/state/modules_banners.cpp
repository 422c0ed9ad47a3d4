// The run's two banners. The rules of which banner may replace which, and the
// coins a race bonus pays, live here; the texts and the animation are the
// banner component's (BannerText).
#include "platform/engine/game_object.h"
#include "state/banner_text.h"
#include "state/modules.h"

namespace md {

void Modules::ShowMessageBonusRoad(int typeMessage) {
  GameObject* banner = panelTextEffectBonus.Get();
  if (!banner) return;
  // A race's win or lose banner is the last word: a bonus-road banner asked
  // for while it shows is dropped.
  if (banner->ActiveSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
  banner->SetActive(true);
  if (auto* text = banner->GetComponent<BannerText>()) text->ShowBanner(typeMessage, {}, 0, false);
  oldTypeMessage = typeMessage;
}

void Modules::ShowMessageWinLose(int typeMessage, std::string_view textTitle, int valueBonus) {
  GameObject* banner = panelTextEffectWinLose.Get();
  if (!banner) return;
  banner->SetActive(true);
  const bool bonusLine = valueBonus >= 1 && !textTitle.empty();
  if (auto* text = banner->GetComponent<BannerText>())
    text->ShowBanner(typeMessage, textTitle, valueBonus, bonusLine);
  // The bonus is paid only when it is shown: a bonus without its title line
  // would be coins the player never saw arrive.
  if (bonusLine) {
    totalCoin += valueBonus;
    SaveCoin();
  }
}

}  // namespace md
