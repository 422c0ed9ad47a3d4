// The animation clips and animator controllers under assets/clips/.
//
//   assets/clips/<set>.json   {"clips": {name: clip}, "controllers": {name: controller}}
//
// A clip or controller is named "<set>/<name>" ("hero/runNormal",
// "ui/dialog"); <set> is the file's path below clips/ without ".json". A clip:
//   { "length": 0.6, "wrap": "loop" | "once", "speed": 1, "ease": "smooth" | "linear",
//     "events": [ {"time": 0.3, "name": "Step"} ],
//     "curves": { "Hips.position": [[0, 0, 1.0, 0], [0.3, 0, 1.1, 0], ...],
//                 "ArmL.rotation": [[t, x, y, z], ...], ".alpha": [[t, a], ...] } }
// Controllers are described in animator.h. Every clip is checked at load, and
// clips are loaded before controllers, so a controller may use any set's clip.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"

namespace md {

class AssetLibrary;

class AnimationLibrary {
 public:
  // Loads every file below <assetDir>/clips. On the first fault returns false
  // with `error` naming the file and the JSON path, or the folder or file
  // that cannot be read and why.
  bool LoadDirectory(const std::string& assetDir, std::string* error);
  // Adds one set from text: its clips now, its controllers once every clip
  // added so far is known (so add all sets, then call FinishControllers).
  // Faults name `file`, or "clips/<set>.json" without one.
  bool AddSet(const std::string& setName, std::string_view jsonText, std::string* error,
              const std::string& file = {});
  bool FinishControllers(std::string* error);

  void AddClip(AnimationClipRef clip);

  AnimationClipRef FindClip(std::string_view name) const;
  AnimatorControllerRef FindController(std::string_view name) const;
  std::vector<std::string> ClipNames() const;

  // Registers the "animation" (clips) and "animator" (controllers) asset kinds
  // so template fields can name them; call before templates are loaded, and
  // keep the library alive as long as the asset library.
  void RegisterAssetKinds(AssetLibrary& library) const;

 private:
  std::map<std::string, AnimationClipRef, std::less<>> clips_;
  std::map<std::string, AnimatorControllerRef, std::less<>> controllers_;
  std::vector<std::pair<std::string, std::shared_ptr<AssetDocument>>> pending_;
};

}  // namespace md
