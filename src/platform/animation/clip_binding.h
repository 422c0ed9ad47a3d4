// Binds the curves of one clip to the objects below an animated root, once,
// so that sampling a frame is a walk over resolved handles with no name
// lookups. A curve whose object or property is missing binds to nothing and
// is skipped: a rig may lack a bone that a shared clip moves.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/engine/handle.h"

namespace md {

class GameObject;

struct ChannelTarget {
  ObjectRef object;  // missing: the curve binds to nothing
  ClipChannel channel = ClipChannel::kCustom;
  uint32_t slot = 0;  // the AnimatedPropertyTarget component, for custom channels
  const ClipCurve* curve = nullptr;
};

class ClipBinding {
 public:
  void Bind(GameObject& root, const AnimationClipRef& clip);
  void Clear() {
    targets_.clear();
    clip_ = nullptr;
  }
  bool IsBoundTo(const AnimationClip* clip) const { return clip_ == clip && clip; }
  const std::vector<ChannelTarget>& Targets() const { return targets_; }

 private:
  const AnimationClip* clip_ = nullptr;
  std::vector<ChannelTarget> targets_;
};

// The object a curve path names below `root` (see animation_clip.h), or null.
GameObject* FindAnimatedObject(GameObject& root, std::string_view path);
// Current value of a transform channel (false for custom channels).
bool ReadChannel(const ChannelTarget& target, float out[3]);
void WriteChannel(const ChannelTarget& target, const float* values, int width);
// Samples every bound curve of `clip` at `time` and writes it.
void ApplyClip(const AnimationClip& clip, const ClipBinding& binding, float time);

}  // namespace md
