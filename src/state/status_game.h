// The coarse state of the game.
#pragma once

namespace md {

enum class StatusGame {
  menu = 0,        // the main menu, no run
  start = 1,       // the start animation of a run
  play = 2,        // the run is live
  pause = 3,       // declared, never set: pausing stops the clock instead
  flyScene = 4,    // the balloon ride
  over = 5,        // crashed; the run is about to end
  bonusEffect = 6, // the bonus-road sequence
  stop = 7,        // stopped for good (end of a race)
};

}  // namespace md
