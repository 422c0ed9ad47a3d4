// The game's one seeded random source (PCG32). Same seed, same sequence on
// every machine: no standard-library distributions, whose output may differ
// between library versions.
#pragma once

#include <cstdint>

namespace md {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // An integer from `min` inclusive to `max` exclusive; `min` when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
  }

  // A float uniformly between `min` and `max`, both inclusive.
  float Range(float min, float max) {
    double unit = static_cast<double>(Next()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
  }

  // A percentage test: draws r from 0 to 99 and succeeds when r < percent.
  bool Chance(int percent) { return Range(0, 100) < percent; }

 private:
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  uint64_t state_ = 0;
};

}  // namespace md
