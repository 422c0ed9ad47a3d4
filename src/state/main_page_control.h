// What the other pages ask of the main game page: its reset into the menu
// (before every run) and its tap check (a play button elsewhere set
// Modules::autoTapPlay, so the reset goes straight into a run). Found with
// GetComponent on the object of Modules::containMainGame or its children.
#pragma once

namespace md {

class MainPageControl {
 public:
  virtual ~MainPageControl() = default;
  virtual void ResetGame() = 0;
  virtual void CheckTapNow() = 0;
};

}  // namespace md
