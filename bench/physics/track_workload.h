// The track workload both benchmarked backends run: one dynamic box (the
// runner) among boxes that scroll toward it every step, a third of them
// switched on or off each second, five probe rays and one sphere overlap
// per step. Laid out like a stretch of track: ground tiles under the three
// lanes, barriers on the lanes, coins (triggers) above them.
#pragma once

#include "platform/engine/math.h"

namespace md::bench {

inline constexpr int kBoxCount = 600;
inline constexpr float kStep = 0.02f;
inline constexpr float kScrollPerStep = 0.5f;  // 25 units a second
inline constexpr int kToggleEverySteps = 50;   // once a second
inline constexpr float kTrackLength = 600;
inline constexpr float kBehindRunner = -40;  // recycled to the front past here
inline constexpr float kRunnerGravity = -30;
inline constexpr float kMagnetRadius = 6;

enum class BoxKind { kGround, kBarrier, kCoin };

struct BoxLayout {
  BoxKind kind;
  Vec3 center, size;
};

// The i-th box of the track at the start.
inline BoxLayout LayoutBox(int i) {
  const float lane = static_cast<float>(i % 3 - 1) * 5;
  const float z = kBehindRunner + static_cast<float>(i / 3) * (kTrackLength / (kBoxCount / 3.f));
  switch ((i / 3) % 3) {
    case 0:
      return {BoxKind::kGround, {lane, -0.5f, z}, {5, 1, 10}};
    case 1:
      return {BoxKind::kBarrier, {lane, 1, z}, {3, 2, 1}};
    default:
      return {BoxKind::kCoin, {lane, 1, z}, {1, 1, 1}};
  }
}

// Ground tiles are long enough to overlap their neighbours, so the lanes
// have no gaps; barriers stand on lanes other than the runner's.
inline bool SkipsRunnerLane(int i) {
  return LayoutBox(i).kind == BoxKind::kBarrier && i % 3 == 1;
}
// The road under the runner stays; every other box takes its turn.
inline bool Switchable(int i) {
  return !(LayoutBox(i).kind == BoxKind::kGround && i % 3 == 1);
}
inline constexpr int kTogglesPerSecond = kBoxCount / 3;

// The probes of one step, relative to the runner's feet: the ground probe
// down, the ceiling probe up, the ground search from the middle lane, and
// two shadow rays.
struct Probe {
  Vec3 offset, direction;
  float length;
};
inline constexpr Probe kProbes[5] = {{{0, 1, 0}, {0, -1, 0}, 1e30f},
                                     {{0, 1, 0}, {0, 1, 0}, 1e30f},
                                     {{0, 1, 0}, {0, -1, 0}, 1e30f},
                                     {{-5, 1, 0}, {0, -1, 0}, 50},
                                     {{5, 1, 0}, {0, -1, 0}, 50}};

}  // namespace md::bench
