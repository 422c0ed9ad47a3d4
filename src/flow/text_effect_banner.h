// The two animated banners of a run: the bonus road's ("BONUS ROAD", or a
// race's "YOU WIN" / "YOU LOSE" in two lines) and the race result's (one line,
// with the bonus title and "+n coins" under it). Modules::ShowMessageBonusRoad
// and ShowMessageWinLose decide when; this writes the texts, tints their
// gradients and plays the banner's run state, and hides the banner when that
// state has played out.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "state/banner_text.h"

namespace md {

class TextEffectBanner : public Component, public BannerText {
  MD_COMPONENT(TextEffectBanner)
 public:
  bool winLose = false;                      // the race result's banner, not the bonus road's
  ObjectRef textTop, textBottom;             // the two lines (the result: textTop only)
  ObjectRef textBonusTitle, textBonusValue;  // the result's bonus lines
  std::string runState = "TextEffectBonusRoadRun";

  static void Describe(TypeBuilder<TextEffectBanner>& t);

  void ShowBanner(int typeMessage, std::string_view textTitle, int valueBonus,
                  bool bonusLine) override;
  void OnAnimationEvent(std::string_view name) override;

  // The event the run state sends when it has played out.
  static constexpr std::string_view kDoneEvent = "BannerDone";
};

}  // namespace md
