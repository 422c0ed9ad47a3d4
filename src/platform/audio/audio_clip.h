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
struct FieldTraits<AudioClipRef> : NamedAssetTraits<AudioClipRef, "clip", "sound clip"> {};

}  // namespace md
