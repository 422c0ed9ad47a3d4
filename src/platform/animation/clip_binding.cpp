/*
 * Connects a clip's curves to objects and carries values between them. Bind resolves each curve's
 * path and property to a ChannelTarget; ApplyClip then samples the curves and passes the values to
 * WriteChannel, while ReadChannel reads transform values back for blending. Bind has to come
 * first, and the clip must outlive the binding, which holds plain pointers to the clip and its
 * curves.
 */
#include "platform/animation/clip_binding.h"

#include "platform/animation/animated_property.h"
#include "platform/engine/game_object.h"

namespace md {

namespace {

// Searches depth first, so a match deep below the first child beats a direct child that comes
// later.
GameObject* FindDescendant(GameObject& obj, std::string_view name) {
  for (GameObject* child : obj.Children()) {
    if (child->Name() == name) return child;
    if (GameObject* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// A bare name is searched for at any depth, while a path with slashes is followed one FindChild at
// a time. "Hips/Spine" looks up "Hips" from the root, then "Spine" from that object; a failed step
// ends the walk with null.
GameObject* FindAnimatedObject(GameObject& root, std::string_view path) {
  if (path.empty() || path == ".") return &root;
  if (path.find('/') == std::string_view::npos) return FindDescendant(root, path);
  GameObject* at = &root;
  while (at && !path.empty()) {
    size_t slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

// Makes one target per curve, in curve order. A curve that finds no place keeps an entry with an
// empty object, which ApplyClip skips. A null clip leaves the binding empty.
void ClipBinding::Bind(GameObject& root, const AnimationClipRef& clip) {
  targets_.clear();
  clip_ = clip.get();
  if (!clip) return;
  targets_.reserve(clip->curves.size());
  for (const ClipCurve& curve : clip->curves) {
    ChannelTarget t;
    t.curve = &curve;
    t.channel = curve.channel;
    GameObject* obj = FindAnimatedObject(root, curve.path);
    if (obj) {
      // A component that claims the property wins over the transform, so a UI
      // rectangle can take "scale" in its own reference units.
      bool claimed = false;
      for (size_t s = 0; s < obj->ComponentSlots() && !claimed; ++s) {
        auto* target = dynamic_cast<AnimatedPropertyTarget*>(obj->ComponentAt(s));
        if (target && target->HasAnimatedProperty(curve.property)) {
          t.channel = ClipChannel::kCustom;
          t.slot = static_cast<uint32_t>(s);
          claimed = true;
        }
      }
      // A custom property that no component claims has nowhere to go, so its object stays empty;
      // unclaimed transform channels fall to the Transform.
      if (claimed || curve.channel != ClipChannel::kCustom) t.object = obj;
    }
    targets_.push_back(t);
  }
}

// `out` is written only when the result is true. Custom properties have no read path here, so
// fades leave them out.
bool ReadChannel(const ChannelTarget& target, float out[3]) {
  GameObject* obj = target.object.Get();
  if (!obj) return false;
  Vec3 v;
  const Transform& tr = obj->GetTransform();
  switch (target.channel) {
    case ClipChannel::kPosition:
      v = tr.LocalPosition();
      break;
    case ClipChannel::kRotation:
      v = tr.LocalEulerAngles();
      break;
    case ClipChannel::kScale:
      v = tr.LocalScale();
      break;
    case ClipChannel::kCustom:
      return false;
  }
  out[0] = v.x, out[1] = v.y, out[2] = v.z;
  return true;
}

void WriteChannel(const ChannelTarget& target, const float* values, int width) {
  GameObject* obj = target.object.Get();
  if (!obj) return;
  if (target.channel == ClipChannel::kCustom) {
    // The target stores a slot number, not a component pointer, so the cast is repeated on each
    // write and a slot holding another kind of component is skipped.
    if (auto* t = dynamic_cast<AnimatedPropertyTarget*>(obj->ComponentAt(target.slot)))
      t->SetAnimatedProperty(target.curve->property, values, width);
    return;
  }
  // A curve narrower than 3 spreads its first value over the axes: a width of 1 with value 2
  // writes (2, 2, 2).
  Vec3 v =
      width >= 3 ? Vec3{values[0], values[1], values[2]} : Vec3{values[0], values[0], values[0]};
  Transform& tr = obj->GetTransform();
  switch (target.channel) {
    case ClipChannel::kPosition:
      tr.SetLocalPosition(v);
      break;
    case ClipChannel::kRotation:
      tr.SetLocalEulerAngles(v);
      break;
    case ClipChannel::kScale:
      tr.SetLocalScale(v);
      break;
    case ClipChannel::kCustom:
      break;
  }
}

// The curves come from the binding and `clip` supplies just the smoothing flag, so both must
// belong to the same clip.
void ApplyClip(const AnimationClip& clip, const ClipBinding& binding, float time) {
  float values[4] = {};
  for (const ChannelTarget& t : binding.Targets()) {
    if (!t.object) continue;
    t.curve->Sample(time, clip.smooth, values);
    WriteChannel(t, values, t.curve->width);
  }
}

}  // namespace md
