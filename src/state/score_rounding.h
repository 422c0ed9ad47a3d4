// The score as the game writes it, in the save store and in the score
// server's form: rounded to the nearest integer, an exact half to the even
// neighbour (2.5 -> 2, 3.5 -> 4), so that saving and posting agree.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace md {

inline int64_t RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return 0;
  double below = std::floor(value);
  double diff = value - below;
  int64_t n = static_cast<int64_t>(below);
  if (diff > 0.5) return n + 1;
  if (diff < 0.5) return n;
  return (n % 2 == 0) ? n : n + 1;
}

inline std::string ScoreText(double score) {
  return std::to_string(RoundHalfToEven(score));
}

}  // namespace md
