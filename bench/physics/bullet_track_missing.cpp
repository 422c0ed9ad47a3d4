// Built when the comparison library is not installed; its case is not registered.
#include "bench/physics/track_backend.h"

namespace md::bench {
std::unique_ptr<TrackBackend> MakeBulletTrack() {
  return nullptr;
}
}  // namespace md::bench
