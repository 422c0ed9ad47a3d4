// The runner's enumerations: its coarse state, the 61 animation kinds (whose
// run kinds double as the running style) and the kinds of contact.
#pragma once

#include <cstdint>

namespace md {

enum class StatusHero : uint8_t {
  idle = 0,
  run = 1,
  jump = 2,
  down = 3,
  left = 4,
  right = 5,
  fall = 6,
  fallA = 7,  // crashed into a barrier, front or back fall
  fallB = 8,  // crashed into the scenery behind; also a finished race
  fallC = 9,  // caught by the chaser
};

enum class TypeCollider : uint8_t {
  top = 0,
  bottom = 1,
  right = 2,
  left = 3,
  front = 4,
  slower = 5
};

enum class TypeAniRun : uint8_t {
  none,
  idleMenu,
  runNormal,
  runMagnet,
  runSkis,
  runSkisMagnet,
  runRocket,
  runRocketMagnet,
  runCable,
  runCableMagnet,
  runJumper,
  runBonus,
  jumpNormal,
  jumpPower,
  jumpMagnet,
  jumpMagnetPower,
  jumpSkis,
  jumpSkisPower,
  jumpSkisMagnet,
  jumpSkisMagnetPower,
  fallNormal,
  fallMagnet,
  fallSkis,
  fallSkisMagnet,
  fallRocket,
  fallCable,
  fallJumper,
  moveNormalLeft,
  moveMagnetLeft,
  moveSkisLeft,
  moveSkisMagnetLeft,
  moveRocketLeft,
  moveRocketMagnetLeft,
  moveCableLeft,
  moveCableMagnetLeft,
  moveNormalRight,
  moveMagnetRight,
  moveSkisRight,
  moveSkisMagnetRight,
  moveRocketRight,
  moveRocketMagnetRight,
  moveCableRight,
  moveCableMagnetRight,
  downNormal,
  downMagnet,
  downSkis,
  downSkisMagnet,
  callSkis,
  balloonUp,
  balloonDown,
  balloonDriver,
  seeSideLeft,
  seeSideRight,
  wallLeftSkis,
  wallRightSkis,
  wallLeftSkisMagnet,
  wallRightSkisMagnet,
  dieFront,
  dieBack,
  dieBackScene,
  dieCatch,
};
inline constexpr int kTypeAniRunCount = static_cast<int>(TypeAniRun::dieCatch) + 1;

}  // namespace md
