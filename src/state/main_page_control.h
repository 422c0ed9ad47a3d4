// What the other pages ask of the main game page: its reset into the menu
// (before every run) and its tap check (a play button elsewhere set
// Modules::autoTapPlay, so the reset goes straight into a run). Found with
// FindMainPage.
#pragma once

#include "platform/engine/game_object.h"
#include "state/modules.h"

namespace md {

class MainPageControl {
 public:
  virtual ~MainPageControl() = default;
  virtual void ResetGame() = 0;
  virtual void CheckTapNow() = 0;
  // The mission and challenge panels shown at the start of play, or when the
  // tutorial ends.
  virtual void ShowMissionsChallenge() {}
  // Re-reads Modules::valueSensitivity into the swipe thresholds.
  virtual void UpdateSwipeSensitivity() {}
};

// The main page under Modules::containMainGame (or null before it exists).
inline MainPageControl* FindMainPage() {
  GameObject* page = Modules::containMainGame.Get();
  return page ? page->GetComponentInChildren<MainPageControl>() : nullptr;
}

}  // namespace md
