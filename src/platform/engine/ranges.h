// Authored pairs: a float range is drawn between both ends inclusive, an int
// range from `min` inclusive to `max` exclusive (see Random).
#pragma once

namespace md {

struct RangeF {
  float min = 0, max = 0;
  constexpr bool operator==(const RangeF&) const = default;
};

struct RangeI {
  int min = 0, max = 0;
  constexpr bool operator==(const RangeI&) const = default;
};

}  // namespace md
