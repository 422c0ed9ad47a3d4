// What the loading screen needs from the track's segment pool: a way to start
// building it and how far the building has got. The pool component implements
// this next to md::Component; the loading screen finds it on the pool object.
#pragma once

namespace md {

class SegmentPoolBuild {
 public:
  virtual ~SegmentPoolBuild() = default;
  // Begins building, one segment copy per physics step.
  virtual void CallStart() = 0;
  // The share built so far, 0..1.
  virtual float GetPercent() = 0;
};

}  // namespace md
