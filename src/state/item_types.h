// The kinds of pick-ups (also shop items and mystery-box prizes) and whose
// pull draws a coin to the runner.
#pragma once

namespace md {

enum class TypeItems {
  coin = 0,
  key = 1,
  sneaker = 2,
  magnet = 3,
  jetpack = 4,
  trampoline = 5,
  xpoint = 6,
  hoverboard = 7,
  scoreBooster = 8,
  headStart = 9,
  mysteryBox = 10,
  hoverbike = 11,
  balloon = 12,
  missions = 13,
  challenge = 14,
  nextGate = 15,
  roadBonus = 16,
  boxBonus = 17,
  startTunner = 18,
  endTunner = 19,
};

inline constexpr int kTypeItemsCount = 20;

enum class TypeMagnet {
  magnet = 0,
  sneaker = 1,
  hoverboard = 2,
};

}  // namespace md
