// The start-up check of the track's authored content: the pool's scene lists
// and segment templates (loading screen) against the track controller's
// normal and bonus scenes (game scene). A list that would break laying is a
// start-up error naming the scene, never a hole in the road later.
#pragma once

#include <string>
#include <vector>

namespace md {

class AssetLibrary;

struct TrackContent {
  bool found = false;  // the assets hold a pool and a track controller
  std::vector<int> normalScenes, bonusScenes;
};

// False with `error` set on the first fault.
bool CheckTrackContent(const AssetLibrary& assets, TrackContent* content, std::string* error);

}  // namespace md
