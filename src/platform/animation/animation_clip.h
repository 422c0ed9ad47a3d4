// A clip: keyframed curves over named properties of a rig's objects, a
// length, a wrap mode, a speed and events at times. Clips are shared,
// read-only assets; players keep their own time and speed per clip.
//
// A curve is addressed "path.property": the path is "" for the animated object
// itself, a name for the first descendant of that name (rig bones have unique
// names), or "A/B" for a path of children. The properties "position",
// "rotation" (Euler degrees) and "scale" are the local transform; any other
// name goes to an AnimatedPropertyTarget component on that object (which may
// also take over "scale" for UI rectangles). A one-value "scale" is uniform.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fields.h"

namespace md {

enum class WrapMode { kOnce, kLoop };

enum class ClipChannel : uint8_t { kPosition, kRotation, kScale, kCustom };

struct ClipCurve {
  std::string path;
  std::string property;
  ClipChannel channel = ClipChannel::kCustom;
  int width = 1;              // floats per key
  std::vector<float> times;   // ascending
  std::vector<float> values;  // width per key

  // The curve's value at `time` (clamped to its first and last keys).
  void Sample(float time, bool smooth, float* out) const;
};

struct ClipEvent {
  float time = 0;
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  WrapMode wrap = WrapMode::kOnce;
  float speed = 1;     // the clip's own speed; players multiply theirs with it
  bool smooth = true;  // ease in and out between keys instead of straight lines
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // ascending by time
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// Reads one clip from its JSON description (see animation_library.h). On a fault
// returns null and reports it through `ctx` at the offending value.
AnimationClipRef ParseAnimationClip(std::string name, const AssetValue& v, LoadContext& ctx);

// Calls `fire` for every event of `clip` whose time falls in (from, to] of a
// play that has run `from` and then `to` seconds of clip time since it
// started; loops count every cycle. `from` < 0 means the play has just begun,
// so events at time 0 fire too.
template <class Fn>
void ForEachClipEvent(const AnimationClip& clip, double from, double to, Fn&& fire) {
  if (clip.events.empty() || !(to > from)) return;
  if (clip.wrap == WrapMode::kOnce || clip.length <= 0) {
    for (const ClipEvent& e : clip.events)
      if (e.time > from && e.time <= to) fire(e);
    return;
  }
  const double len = clip.length;
  // Bounded so a huge frame never turns into a flood of events.
  for (int cycle = static_cast<int>(from > 0 ? from / len : 0), guard = 0;
       cycle * len <= to && guard < 64; ++cycle, ++guard)
    for (const ClipEvent& e : clip.events) {
      double at = cycle * len + e.time;
      if (e.time < len && at > from && at <= to) fire(e);
    }
}

// A clip field holds a clip name ("hero/runNormal") resolved through the
// "animation" asset kind; a name that resolves to nothing is a loading error.
template <>
struct FieldTraits<AnimationClipRef>
    : NamedAssetTraits<AnimationClipRef, "animation", "animation clip"> {};

}  // namespace md
