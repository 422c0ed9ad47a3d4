// The synthesiser: every sound of the game is made here from a short recipe
// (assets/sounds/*.json), never recorded. A recipe is a few layers, each an
// oscillator or noise with a pitch sweep or a run of stepped pitches, an
// envelope, a vibrato and a filter, mixed, optionally echoed, and normalised
// to a fixed peak so no clip is silent or clipped whatever its layers add up
// to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace md {

enum class SynthWave { kSine, kSquare, kSaw, kTriangle, kNoise };

struct SynthEnvelope {
  float attack = 0.005f;  // seconds to full level
  float decay = 0.05f;    // seconds from full level down to `sustain`
  float sustain = 0.7f;   // level held until the release
  float release = 0.08f;  // seconds at the end of the layer fading to silence
};

struct SynthFilter {
  enum class Type { kNone, kLowPass, kHighPass, kBandPass };
  Type type = Type::kNone;
  float cutoff = 2000;     // Hz at the layer's start
  float cutoffEnd = 0;     // Hz at its end; 0 keeps `cutoff`
  float resonance = 0.7f;  // Q
};

struct SynthLayer {
  SynthWave wave = SynthWave::kSine;
  float start = 0;  // seconds into the sound
  float length = 0.2f;
  float freq = 440;   // Hz at the start (noise: ignored unless filtered)
  float freqEnd = 0;  // Hz at the end, swept exponentially; 0 keeps `freq`
  // Stepped pitches (an arpeggio): frequency multipliers taken in turn every
  // `stepTime` seconds on top of the sweep; the last one holds to the end.
  std::vector<float> steps;
  float stepTime = 0.05f;
  float duty = 0.5f;       // square waves
  float vibratoRate = 0;   // Hz
  float vibratoDepth = 0;  // semitones
  float gain = 1;
  SynthEnvelope envelope;
  SynthFilter filter;
  uint32_t seed = 1;  // noise source, so every render is the same
};

struct SoundRecipe {
  std::string name;
  std::vector<SynthLayer> layers;
  float duration = 0;   // seconds; 0: until the last layer ends
  float peak = 0.7f;    // the loudest sample after normalising, of full scale
  float echoDelay = 0;  // seconds; 0: no echo
  float echoFeedback = 0.3f;
};

// Mixes `layer` into `out` (samples at `rate`), starting at its own start.
void RenderLayer(const SynthLayer& layer, int rate, std::vector<float>& out);
// The recipe's samples, not yet normalised.
std::vector<float> RenderRecipe(const SoundRecipe& recipe, int rate);
// Adds a feedback echo in place (the tail is cut at the buffer's end).
void ApplyEcho(std::vector<float>& samples, int rate, float delaySeconds, float feedback);
// Scales `samples` so their loudest is `peak` and makes a clip of them.
AudioClipRef MakeClip(std::string name, const std::vector<float>& samples, int rate, float peak);

// Levels of a clip, for checks and the dump's summary.
struct ClipLevels {
  float peak = 0;  // of full scale
  float rms = 0;
  int clippedSamples = 0;  // at the limits of 16 bits
};
ClipLevels MeasureClip(const AudioClip& clip);

// Equal-tempered frequency of a note name such as "A4", "C#3" or "Eb5";
// returns false for anything else.
bool NoteFrequency(const std::string& name, float* hz);

}  // namespace md
