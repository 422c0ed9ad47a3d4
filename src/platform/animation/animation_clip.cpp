/*
 * Reads animation clips from their asset description and samples their curves. ParseAnimationClip
 * takes the plain settings first, then hands each curve to ParseCurve, then reads the events,
 * because key and event times are checked against the length. The first fault is reported through
 * the load context and drops the whole clip. The checks in ParseCurve establish what Sample relies
 * on: increasing times and the same number of values for every key.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

namespace md {

void ClipCurve::Sample(float time, bool smooth, float* out) const {
  const size_t keys = times.size();
  // A curve without keys leaves the caller's buffer as it was.
  if (keys == 0) return;
  auto copyKey = [&](size_t k) {
    for (int i = 0; i < width; ++i) out[i] = values[k * width + i];
  };
  // These two exits also keep the search below in range: past them the time lies strictly between
  // the first and last keys, so both neighbours exist.
  if (keys == 1 || time <= times.front()) return copyKey(0);
  if (time >= times.back()) return copyKey(keys - 1);
  // Finds the first key later than the time. With keys at 0, 1 and 3, time 1 gives hi = 2 and lo =
  // 1, so u is 0 and the key's exact value comes out.
  size_t hi =
      static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  size_t lo = hi - 1;
  float span = times[hi] - times[lo];
  float u = span > 0 ? (time - times[lo]) / span : 1;
  // Eases in and out of each key: u = 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
  if (smooth) u = u * u * (3 - 2 * u);
  for (int i = 0; i < width; ++i) {
    float a = values[lo * width + i], b = values[hi * width + i];
    // Each number is blended on its own, rotations included: halfway from 350 to 10 degrees is
    // 180, not 0.
    out[i] = a + (b - a) * u;
  }
}

namespace {

bool ParseCurve(const std::string& key, const AssetValue& keys, float length, LoadContext& ctx,
                ClipCurve* curve) {
  // Splits at the last dot, so "arm/hand.position" gives path "arm/hand" and property "position",
  // and a path may itself contain dots. Without a dot the path is empty and the whole key is the
  // property.
  size_t dot = key.rfind('.');
  curve->path = dot == std::string::npos ? "" : key.substr(0, dot);
  curve->property = dot == std::string::npos ? key : key.substr(dot + 1);
  if (curve->property.empty()) return ctx.Fail(keys, "a curve needs \"path.property\""), false;
  if (curve->property == "position")
    curve->channel = ClipChannel::kPosition;
  else if (curve->property == "rotation")
    curve->channel = ClipChannel::kRotation;
  else if (curve->property == "scale")
    curve->channel = ClipChannel::kScale;
  else
    curve->channel = ClipChannel::kCustom;

  if (!keys.IsArray() || keys.Size() == 0)
    return ctx.Fail(keys, "expected a list of keys [time, values...]"), false;
  for (size_t k = 0; k < keys.Size(); ++k) {
    AssetValue key1 = keys.At(k);
    if (!key1.IsArray() || key1.Size() < 2 || key1.Size() > 5)
      return ctx.Fail(key1, "expected a key [time, 1 to 4 numbers]"), false;
    int width = static_cast<int>(key1.Size()) - 1;
    // The first key fixes the width, and later keys must match it because Sample finds key k at
    // values[k * width].
    if (k == 0) curve->width = width;
    if (width != curve->width)
      return ctx.Fail(key1, "every key of a curve needs the same number of values"), false;
    for (size_t i = 0; i < key1.Size(); ++i)
      if (!key1.At(i).IsNumber()) return ctx.Fail(key1.At(i), "expected a number"), false;
    float t = static_cast<float>(key1.At(0).AsNumber());
    // The small margin accepts a key a hair past the end, such as 1.00005 in a clip of length 1.
    if (t < 0 || t > length + 1e-4f)
      return ctx.Fail(key1.At(0), "key time outside the clip's length"), false;
    // Equal times are refused too, so two keys cannot make an instant jump at one moment.
    if (!curve->times.empty() && t <= curve->times.back())
      return ctx.Fail(key1.At(0), "key times must increase"), false;
    curve->times.push_back(t);
    for (int i = 0; i < width; ++i)
      curve->values.push_back(static_cast<float>(key1.At(static_cast<size_t>(i) + 1).AsNumber()));
  }
  // A single scale value is a uniform scale (and what a UI rectangle takes).
  bool uniformScale = curve->channel == ClipChannel::kScale && curve->width == 1;
  if (curve->channel != ClipChannel::kCustom && curve->width != 3 && !uniformScale)
    return ctx.Fail(keys, "\"" + curve->property + "\" keys need 3 values"), false;
  return true;
}

}  // namespace

AnimationClipRef ParseAnimationClip(std::string name, const AssetValue& v, LoadContext& ctx) {
  if (!v.IsObject()) return ctx.Fail(v, "expected a clip object, found " + v.TypeName()), nullptr;
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  for (const std::string& key : v.Keys()) {
    AssetValue f = v.Get(key);
    if (key == "length" || key == "speed") {
      // Written as a negated comparison so that NaN is refused along with zero and negative
      // numbers.
      if (!f.IsNumber() || !(f.AsNumber() > 0))
        return ctx.Fail(f, "expected a number above 0"), nullptr;
      (key == "length" ? clip->length : clip->speed) = static_cast<float>(f.AsNumber());
    } else if (key == "wrap") {
      std::string w = f.IsString() ? f.AsString() : "";
      if (w != "once" && w != "loop") return ctx.Fail(f, "expected \"once\" or \"loop\""), nullptr;
      clip->wrap = w == "loop" ? WrapMode::kLoop : WrapMode::kOnce;
    } else if (key == "ease") {
      std::string e = f.IsString() ? f.AsString() : "";
      if (e != "smooth" && e != "linear")
        return ctx.Fail(f, "expected \"smooth\" or \"linear\""), nullptr;
      clip->smooth = e == "smooth";
    } else if (key != "curves" && key != "events") {
      // Unknown keys are errors, so a misspelt setting is reported instead of silently leaving its
      // default.
      return ctx.Fail(f, "unknown key \"" + key + "\""), nullptr;
    }
  }
  // Length has a default in the struct but must still be given; speed, wrap and ease may be left
  // out. Checked before the curves, whose key times are measured against it.
  if (!v.Has("length")) return ctx.Fail(v, "a clip needs a \"length\""), nullptr;
  AssetValue curves = v.Get("curves");
  if (!curves.IsNull()) {
    if (!curves.IsObject()) return ctx.Fail(curves, "expected an object of curves"), nullptr;
    for (const std::string& key : curves.Keys()) {
      ClipCurve curve;
      // ParseCurve has already reported the fault, so nothing is added here.
      if (!ParseCurve(key, curves.Get(key), clip->length, ctx, &curve)) return nullptr;
      clip->curves.push_back(std::move(curve));
    }
  }
  AssetValue events = v.Get("events");
  if (!events.IsNull()) {
    if (!events.IsArray()) return ctx.Fail(events, "expected a list of events"), nullptr;
    for (size_t i = 0; i < events.Size(); ++i) {
      AssetValue e = events.At(i);
      if (!e.IsObject() || !e.Get("time").IsNumber() || !e.Get("name").IsString())
        return ctx.Fail(e, "expected an event {\"time\": seconds, \"name\": text}"), nullptr;
      float t = static_cast<float>(e.Get("time").AsNumber());
      // An event exactly at the length is accepted, but ForEachClipEvent fires it only in a clip
      // that plays once; a looping clip passes over it.
      if (t < 0 || t > clip->length + 1e-4f)
        return ctx.Fail(e.Get("time"), "event time outside the clip's length"), nullptr;
      clip->events.push_back({t, e.Get("name").AsString()});
    }
    // Events may be listed in any order and may share a time; the stable sort keeps those with
    // equal times in their listed order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return clip;
}

}  // namespace md
