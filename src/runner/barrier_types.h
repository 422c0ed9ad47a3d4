// What a barrier asks of the runner and how a crash into it ends: the two
// kinds the runner's contact rules read from a barrier's record.
#pragma once

#include <string_view>

namespace md {

// How a contact with the barrier counts.
enum class TypeBarrier {
  normal = 0,      // the geometry decides: landing on top, side bump or frontal crash
  alwaysFall = 1,  // every contact is a frontal crash (a side bump for a wall)
  neverFall = 2,   // straight ahead in its own lane, or at the feet, counts as landing
  slowSpeed = 3,   // every contact only slows the runner
};

// How the runner falls when a frontal crash with the barrier ends the run.
enum class TypeFalling {
  front = 0,
  back = 1,  // the default
  backScene = 2,
  policeCatch = 3,  // the chaser catches the runner
};

// The name a falling kind has in the run report ("front", "back", ...).
constexpr std::string_view TypeFallingName(TypeFalling f) {
  switch (f) {
    case TypeFalling::front:
      return "front";
    case TypeFalling::back:
      return "back";
    case TypeFalling::backScene:
      return "backScene";
    case TypeFalling::policeCatch:
      return "policeCatch";
  }
  return "back";
}

}  // namespace md
