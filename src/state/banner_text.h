// What the run's two banners (the bonus road's and the race's win or lose)
// ask of the page layer: their texts come from the text table, which lives
// above this layer. The banner component on Modules::panelTextEffectBonus or
// Modules::panelTextEffectWinLose implements it.
#pragma once

#include <string_view>

namespace md {

class BannerText {
 public:
  virtual ~BannerText() = default;
  // Writes the banner's texts for `typeMessage` (0 win, 1 lose, other: the
  // bonus road) and plays it from its start; `bonusLine` shows `textTitle`
  // and "+valueBonus coins" under the title (the win or lose banner only).
  virtual void ShowBanner(int typeMessage, std::string_view textTitle, int valueBonus,
                          bool bonusLine) = 0;
};

}  // namespace md
