/*
 * Renders sound recipes to samples and turns them into 16-bit clips. RenderRecipe mixes the layers
 * into one float buffer with RenderLayer, fits it to the duration and then adds the echo; MakeClip
 * scales the result and converts it. Levels may pass 1 until MakeClip, since nothing before it
 * limits them. The only state is local to a call, noise included, so the same recipe and rate give
 * the same samples.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace md {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Level at `t` seconds into a layer: a linear attack to 1, a linear decay to `sustain`, then a
// hold. With sustain 0.7 and decay 0.05, the level 0.025 s into the decay is 0.85. The release
// multiplies whatever level that gives, so in a short layer it may overlap the attack or the
// decay.
float EnvelopeAt(const SynthEnvelope& e, float t, float length) {
  float level;
  if (e.attack > 0 && t < e.attack) {
    level = t / e.attack;
  } else {
    float d = t - e.attack;
    level = (e.decay > 0 && d < e.decay) ? 1 + (e.sustain - 1) * (d / e.decay) : e.sustain;
  }
  // A release longer than the layer is cut to its length. With length 0.2 and release 0.08, t =
  // 0.16 is halfway through the fade and leaves a quarter of the level.
  float release = std::min(e.release, length);
  float fromEnd = length - t;
  if (release > 0 && fromEnd < release) {
    float u = std::max(0.0f, fromEnd / release);
    level *= u * u;  // a squared fade sounds even rather than cut off
  }
  return level;
}

// A state-variable-free biquad (the usual cookbook forms), recomputed every
// few samples while its cutoff sweeps.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  // Changes only the coefficients and keeps the past samples, so a sweep can call it in mid-sound
  // without a restart click.
  void Set(SynthFilter::Type type, float cutoff, float q, int rate) {
    float nyquist = 0.49f * static_cast<float>(rate);
    // The cutoff must stay below half the sample rate, and `q` above zero because it divides.
    cutoff = std::clamp(cutoff, 10.0f, nyquist);
    q = std::max(q, 0.1f);
    float w = kTwoPi * cutoff / static_cast<float>(rate);
    float cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    float a0 = 1 + alpha;
    switch (type) {
      case SynthFilter::Type::kLowPass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        break;
      case SynthFilter::Type::kHighPass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        break;
      case SynthFilter::Type::kBandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
      case SynthFilter::Type::kNone:
        b0 = a0, b1 = 0, b2 = 0;
        break;
    }
    a1 = -2 * cw;
    a2 = 1 - alpha;
    // Run assumes a leading feedback coefficient of 1, so the others are divided by a0.
    b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
  }
  float Run(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

}  // namespace

void RenderLayer(const SynthLayer& layer, int rate, std::vector<float>& out) {
  if (layer.length <= 0 || rate <= 0) return;
  const float fr = static_cast<float>(rate);
  const size_t first = static_cast<size_t>(std::max(0.0f, layer.start) * fr);
  const size_t count = static_cast<size_t>(layer.length * fr);
  // Only ever grows, with silence, so layers mixed earlier keep their samples.
  if (out.size() < first + count) out.resize(first + count, 0.0f);

  const bool sweep = layer.freqEnd > 0 && layer.freqEnd != layer.freq;
  // Interpolating the logarithm gives equal musical steps in equal times: from 440 to 880 Hz the
  // midpoint is about 622 Hz, not 660.
  const float sweepRatio = sweep ? std::log(layer.freqEnd / layer.freq) : 0;
  const bool filtered = layer.filter.type != SynthFilter::Type::kNone;
  const bool filterSweep =
      layer.filter.cutoffEnd > 0 && layer.filter.cutoffEnd != layer.filter.cutoff;
  Biquad filter;
  if (filtered) filter.Set(layer.filter.type, layer.filter.cutoff, layer.filter.resonance, rate);

  // The xorshift generator below would stay at 0 for good if it started there.
  uint32_t noise = layer.seed ? layer.seed : 1;
  float phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / fr;
    const float u = t / layer.length;
    float f = sweep ? layer.freq * std::exp(sweepRatio * u) : layer.freq;
    if (!layer.steps.empty() && layer.stepTime > 0) {
      // With three steps of 0.05 s, t = 0.12 picks index 2; t = 0.31 would give 6 and is held at
      // 2.
      size_t step = std::min(static_cast<size_t>(t / layer.stepTime), layer.steps.size() - 1);
      f *= layer.steps[step];
    }
    // Depth is in semitones, so a twelfth of it is the exponent in octaves: a depth of 12 swings
    // between half and double the frequency.
    if (layer.vibratoDepth > 0)
      f *= std::exp2(layer.vibratoDepth / 12 * std::sin(kTwoPi * layer.vibratoRate * t));

    float s;
    switch (layer.wave) {
      case SynthWave::kSine:
        s = std::sin(kTwoPi * phase);
        break;
      case SynthWave::kSquare:
        s = phase < layer.duty ? 1.0f : -1.0f;
        break;
      case SynthWave::kSaw:
        s = 2 * phase - 1;
        break;
      case SynthWave::kTriangle:
        s = 4 * std::fabs(phase - 0.5f) - 1;
        break;
      case SynthWave::kNoise:
      default:
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        s = static_cast<float>(noise) / 2147483648.0f - 1;
        break;
    }
    // The phase is accumulated rather than computed from `t`, so a change of frequency bends the
    // wave without a jump. It is kept in 0 to 1, which the wave shapes rely on.
    phase += f / fr;
    phase -= std::floor(phase);

    if (filtered) {
      // Sixteen samples share one set of coefficients, which saves most of the trigonometry.
      if (filterSweep && (i & 15) == 0) {
        float c = layer.filter.cutoff *
                  std::exp(std::log(layer.filter.cutoffEnd / layer.filter.cutoff) * u);
        filter.Set(layer.filter.type, c, layer.filter.resonance, rate);
      }
      s = filter.Run(s);
    }
    out[first + i] += s * layer.gain * EnvelopeAt(layer.envelope, t, layer.length);
  }
}

void ApplyEcho(std::vector<float>& samples, int rate, float delaySeconds, float feedback) {
  const size_t delay = static_cast<size_t>(delaySeconds * static_cast<float>(rate));
  if (delay == 0 || delay >= samples.size()) return;
  // Going forward reads samples that already carry an echo, so repeats follow by themselves:
  // feedback 0.3 gives 0.3, then 0.09, and so on.
  for (size_t i = delay; i < samples.size(); ++i) samples[i] += samples[i - delay] * feedback;
}

std::vector<float> RenderRecipe(const SoundRecipe& recipe, int rate) {
  std::vector<float> out;
  for (const SynthLayer& layer : recipe.layers) RenderLayer(layer, rate, out);
  // Cuts or pads before the echo, so padding leaves room for the echo's tail.
  if (recipe.duration > 0)
    out.resize(static_cast<size_t>(recipe.duration * static_cast<float>(rate)), 0);
  if (recipe.echoDelay > 0) ApplyEcho(out, rate, recipe.echoDelay, recipe.echoFeedback);
  return out;
}

AudioClipRef MakeClip(std::string name, const std::vector<float>& samples, int rate, float peak) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // A silent buffer gets scale 0 instead of a division by zero. A loudest sample of 2.0 with peak
  // 0.7 gives 0.35.
  const float scale = loudest > 0 ? std::clamp(peak, 0.0f, 0.99f) / loudest : 0;
  clip->samples.resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    clip->samples[i] =
        static_cast<int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0f, 1.0f) * 32767));
  return clip;
}

ClipLevels MeasureClip(const AudioClip& clip) {
  ClipLevels levels;
  double sum = 0;
  int peak = 0;
  for (int16_t s : clip.samples) {
    // Widened to int first, since -32768 has no positive counterpart in 16 bits.
    int a = std::abs(static_cast<int>(s));
    peak = std::max(peak, a);
    sum += static_cast<double>(s) * s;
    if (a >= 32767) ++levels.clippedSamples;
  }
  levels.peak = static_cast<float>(peak) / 32767;
  if (!clip.samples.empty())
    levels.rms =
        static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples.size())) / 32767);
  return levels;
}

// Reads a capital letter, an optional # or b, and an octave that may be negative; `hz` is written
// only on success. "A4" gives (4 + 1) * 12 + 9 = 69, hence 440 Hz, and "Bb3" gives 58, about 233
// Hz.
bool NoteFrequency(const std::string& name, float* hz) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return false;
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  if (i >= name.size()) return false;
  int octave = 0;
  bool negative = name[i] == '-';
  if (negative) ++i;
  if (i >= name.size()) return false;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    octave = octave * 10 + (name[i] - '0');
  }
  if (negative) octave = -octave;
  const int midi = (octave + 1) * 12 + semitone;
  *hz = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
  return true;
}

}  // namespace md
