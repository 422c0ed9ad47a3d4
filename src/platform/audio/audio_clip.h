// A sound clip: mono 16-bit samples at a sample rate. Clips are shared assets;
// fields reference them by name ("coin") through the asset library's "clip" kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/fields.h"

namespace md {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;

  float Length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0;
  }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// A clip field holds a clip name; the "clip" asset kind resolves it to a
// `const AudioClipRef*`. A name that resolves to nothing is a loading error.
template <>
struct FieldTraits<AudioClipRef> {
  static constexpr bool kHasRefs = false;
  static bool Load(AudioClipRef& out, const AssetValue& v, LoadContext& ctx) {
    out = nullptr;
    if (v.IsNull()) return true;
    if (!v.IsString()) return ctx.Fail(v, "expected a clip name, found " + v.TypeName()), false;
    auto* found = static_cast<const AudioClipRef*>(ctx.FindAsset("clip", v.AsString()));
    if (!found) return ctx.Fail(v, "no sound clip called \"" + v.AsString() + "\""), false;
    out = *found;
    return true;
  }
  static void VisitRefs(AudioClipRef&, RefVisitor&) {}
};

}  // namespace md
