// Opens one of the run's dialogs or pages as if a run had got there, for the
// scenes that show them on their own (assets/scenes/dialog_*.json, page_*.json,
// banner_*.json). The shared record's fields come from PublishPages on the
// same canvas; the values shown are the fields below.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace md {

class DialogShowcase : public Component {
  MD_COMPONENT(DialogShowcase)
 public:
  // saveMe, buyKeys, bonusFirst, pause, timeCount, bannerBonus, bannerWin,
  // highScore, openBox, achievement.
  std::string show = "saveMe";
  int keys = 3;
  int coins = 1250;
  float score = 4321;
  int boxes = 2;
  // The mystery box is tapped open this many seconds in (< 0: never).
  float tapAfter = -1;

  static void Describe(TypeBuilder<DialogShowcase>& t);
  void Start() override;
  void TapBox();
};

}  // namespace md
