// What the end of a run asks of the track (which lives above the run rules):
// found on the scene's "MainCamera".
#pragma once

#include <string>

#include "platform/engine/math.h"

namespace md {

class TrackPointSource {
 public:
  virtual ~TrackPointSource() = default;
  // (scene, code position, z, ground height); a code position below 0 means
  // "nothing worth saving".
  virtual Vec4 GetPointRunTerrain() = 0;
  // The codes laid at the moment of the last GetPointRunTerrain.
  virtual const std::string& CodeListNow() const = 0;
};

// The air pick-ups' pools (on Modules::poolOthers): cleared by the run reset.
class AirItemsPool {
 public:
  virtual ~AirItemsPool() = default;
  virtual void ResetAllItems() = 0;
};

}  // namespace md
