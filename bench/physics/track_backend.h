// One physics backend running the track workload, a step at a time.
#pragma once

#include <memory>

namespace md::bench {

class TrackBackend {
 public:
  virtual ~TrackBackend() = default;
  // Scrolls the boxes, switches a third every second, steps the physics and
  // runs the step's queries. Returns something the compiler cannot drop.
  virtual float Step() = 0;
  virtual float RunnerHeight() const = 0;
};

std::unique_ptr<TrackBackend> MakeOwnTrack();
std::unique_ptr<TrackBackend> MakeBulletTrack();

}  // namespace md::bench
