/*
 * Checks sound synthesis from the bottom up: note names to frequencies, single layers to samples,
 * pattern text to notes, and patterns to a looping song. Signals are judged by measured properties
 * such as zero crossings, peak and RMS, not by stored reference audio. Everything is rendered in
 * memory, so no audio device is needed.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/music.h"

namespace md::test {
namespace {

TEST(NoteFrequency, NamesToEqualTemperament) {
  // Each semitone is a factor of 2^(1/12) from A4, so C4, nine below, is 440 * 2^(-9/12) = 261.63.
  // C-1 covers a negative octave, and C#4 and Db4 must agree.
  const std::pair<const char*, float> cases[] = {
      {"A4", 440.0f},   {"A3", 220.0f},   {"C4", 261.63f}, {"C#4", 277.18f}, {"Db4", 277.18f},
      {"Bb3", 233.08f}, {"G#5", 830.61f}, {"C-1", 8.18f},  {"B7", 3951.07f},
  };
  for (auto [name, hz] : cases) {
    float got = 0;
    ASSERT_TRUE(NoteFrequency(name, &got)) << name;
    EXPECT_NEAR(got, hz, 0.01f) << name;
  }
  float unused = 0;
  // Refused are a missing octave, a letter outside A to G, a lower-case letter, and anything
  // before the letter or after the octave.
  for (const char* bad : {"", "A", "H4", "a4", "A#", "C4x", "#4", "Cb"})
    EXPECT_FALSE(NoteFrequency(bad, &unused)) << bad;
}

TEST(Synth, PitchSweepsEnvelopesAndNormalising) {
  const int rate = 8000;
  SynthLayer layer;
  layer.wave = SynthWave::kSine;
  layer.length = 0.5f;
  layer.freq = 200;
  layer.freqEnd = 800;
  layer.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  std::vector<float> out;
  RenderLayer(layer, rate, out);
  ASSERT_EQ(out.size(), 4000u);
  // Zero crossings in the first and last tenth give the sweep's ends.
  auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (out[i - 1] < 0) != (out[i] < 0);
    return n;
  };
  // A sine crosses zero twice per cycle and 400 samples at 8000 Hz last 0.05 s, so about 21
  // crossings are expected here and about 74 at the far end.
  EXPECT_NEAR(crossings(0, 400), 2 * 200 * 0.05 * 1.07, 3);  // ~214 Hz over the first tenth
  EXPECT_NEAR(crossings(3600, 4000), 2 * 800 * 0.05 * 0.93, 4);

  AudioClipRef clip = MakeClip("sweep", out, rate, 0.5f);
  ClipLevels levels = MeasureClip(*clip);
  EXPECT_NEAR(levels.peak, 0.5f, 0.001f);
  // With a flat envelope the sweep stays a full-height sine, whose RMS is its peak over the square
  // root of two, here 0.354.
  EXPECT_NEAR(levels.rms, 0.5f / std::sqrt(2.0f), 0.02f);
  EXPECT_EQ(levels.clippedSamples, 0);

  // Silence stays silence instead of dividing by zero.
  AudioClipRef quiet = MakeClip("quiet", std::vector<float>(100, 0.0f), rate, 0.7f);
  EXPECT_EQ(MeasureClip(*quiet).peak, 0.0f);

  // The release fades the layer's end to nothing, so clips never end in a click.
  layer.envelope = {0.01f, 0.05f, 0.6f, 0.1f};
  out.clear();
  RenderLayer(layer, rate, out);
  EXPECT_LT(std::fabs(out.back()), 0.001f);
  EXPECT_LT(std::fabs(out.front()), 0.05f);
}

TEST(Synth, NoiseIsTheSameOnEveryRender) {
  SoundRecipe r;
  SynthLayer noise;
  noise.wave = SynthWave::kNoise;
  noise.length = 0.1f;
  noise.filter.type = SynthFilter::Type::kBandPass;
  noise.filter.cutoff = 1000;
  noise.filter.cutoffEnd = 3000;
  r.layers = {noise};
  // The buffers are compared sample for sample, so noise state carried over from one render to the
  // next would show up here.
  EXPECT_EQ(RenderRecipe(r, 22050), RenderRecipe(r, 22050));
}

TEST(Patterns, TokensBecomeNotesHoldsAndChords) {
  MusicPattern p;
  std::string error;
  // A dash lengthens the note before it and a dot is a rest: A3 with two dashes lasts 3 steps, and
  // the chord starts at step 4 and lasts 2.
  ASSERT_TRUE(ParsePattern("A3 - - . C4+E4+G4 - . .", false, &p, &error)) << error;
  EXPECT_EQ(p.length, 8);
  ASSERT_EQ(p.notes.size(), 2u);
  EXPECT_EQ(p.notes[0].step, 0);
  EXPECT_EQ(p.notes[0].steps, 3);
  EXPECT_EQ(p.notes[1].step, 4);
  EXPECT_EQ(p.notes[1].steps, 2);
  EXPECT_EQ(p.notes[1].freqs.size(), 3u);

  // The same pattern object is parsed into again, and the count of 3 shows that the earlier notes
  // were replaced, not added to.
  ASSERT_TRUE(ParsePattern("x . o x", true, &p, &error));
  ASSERT_EQ(p.notes.size(), 3u);
  EXPECT_EQ(p.notes[1].velocity, 0.5f);

  // A hold needs a sounding note right before it, so it fails at the start and after a rest. Hits
  // and note names are each refused in the other mode.
  const std::pair<const char*, bool> bad[] = {{"- A3", false}, {"A3 . -", false}, {"A3 Q9", false},
                                              {"x", false},    {"A3", true},      {"x -- x", true}};
  for (auto [text, sample] : bad) EXPECT_FALSE(ParsePattern(text, sample, &p, &error)) << text;
}

TEST(Songs, RenderExactlyTheirLengthWithTailsWrapped) {
  Song song;
  song.tempo = 120;
  song.stepsPerBar = 4;
  MusicInstrument tone;
  tone.voice.wave = SynthWave::kSine;
  tone.voice.envelope = {0.001f, 0.0f, 1.0f, 0.3f};  // a long release rings past the end
  song.instruments["tone"] = tone;
  MusicPattern last;
  std::string error;
  ASSERT_TRUE(ParsePattern(". . . A4", false, &last, &error));
  last.instrument = "tone";
  song.patterns["last"] = last;
  // The first bar is empty and the note sits on the last step of the second, so sound at the very
  // start can only be the wrapped tail.
  song.bars = {{}, {"last"}};
  ASSERT_TRUE(ValidateSong(song, &error)) << error;
  const int rate = 8000;
  std::vector<float> out = RenderSong(song, rate);
  EXPECT_EQ(out.size(), static_cast<size_t>(song.LengthSeconds() * rate));  // 2 bars of 2 s
  // The note starts at 1.75 s and rings 0.3 s past the 2 s end: that tail is
  // heard at the start of the loop.
  float head = 0;
  for (size_t i = 0; i < 400; ++i) head = std::max(head, std::fabs(out[i]));
  EXPECT_GT(head, 0.05f);

  song.bars = {{"nothing"}};
  EXPECT_FALSE(ValidateSong(song, &error));
  EXPECT_NE(error.find("nothing"), std::string::npos);
}

}  // namespace
}  // namespace md::test
