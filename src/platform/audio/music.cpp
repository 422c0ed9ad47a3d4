/*
 * Takes a song from pattern text to samples. ParsePattern turns a line of tokens into notes on a
 * step grid, ValidateSong checks that bars, patterns and instruments fit together, and RenderSong
 * places each note in time and mixes it. RenderSong looks names up with at(), which throws on an
 * unknown one, so a song has to pass ValidateSong first.
 */
#include "platform/audio/music.h"

#include <cmath>
#include <sstream>

namespace md {

// Each token takes one step, so "A2 . A3 -" gives A2 at step 0, A3 at step 2 lasting two steps,
// and a length of 4. On a fault `out` keeps the notes read so far.
bool ParsePattern(const std::string& text, bool sampleInstrument, MusicPattern* out,
                  std::string* error) {
  out->notes.clear();
  std::istringstream tokens(text);
  std::string token;
  int step = 0;
  // The note a "-" would lengthen. Silence clears it, so "A2 . -" is a fault at step 2. Since
  // push_back may move the notes, it is set anew after each one.
  MusicNote* open = nullptr;
  while (tokens >> token) {
    if (token == ".") {
      open = nullptr;
    } else if (token == "-") {
      if (!open) return *error = "step " + std::to_string(step) + ": \"-\" holds nothing", false;
      ++open->steps;
    } else if (sampleInstrument) {
      if (token != "x" && token != "o")
        return *error =
                   "step " + std::to_string(step) + ": \"" + token + "\" is not a hit (x or o)",
               false;
      out->notes.push_back({step, 1, {}, token == "x" ? 1.0f : 0.5f});
      open = &out->notes.back();
    } else {
      MusicNote note{step, 1, {}, 1};
      std::string member;
      std::istringstream chord(token);
      while (std::getline(chord, member, '+')) {
        float hz = 0;
        if (!NoteFrequency(member, &hz))
          return *error =
                     "step " + std::to_string(step) + ": \"" + member + "\" is not a note name",
                 false;
        note.freqs.push_back(hz);
      }
      out->notes.push_back(note);
      open = &out->notes.back();
    }
    ++step;
  }
  out->length = step;
  return true;
}

bool ValidateSong(const Song& song, std::string* error) {
  if (!(song.tempo > 0) || song.stepsPerBeat <= 0 || song.stepsPerBar <= 0)
    return *error = "tempo, stepsPerBeat and stepsPerBar must be positive", false;
  if (song.bars.empty()) return *error = "a song needs at least one bar", false;
  for (const auto& [name, pattern] : song.patterns) {
    if (!song.instruments.count(pattern.instrument))
      return *error =
                 "pattern \"" + name + "\" plays unknown instrument \"" + pattern.instrument + "\"",
             false;
    // A shorter pattern is fine: the next bar still starts on its own grid, and the rest stays
    // silent.
    if (pattern.length > song.stepsPerBar)
      return *error = "pattern \"" + name + "\" has " + std::to_string(pattern.length) +
                      " steps, more than a bar's " + std::to_string(song.stepsPerBar),
             false;
  }
  for (size_t b = 0; b < song.bars.size(); ++b)
    for (const std::string& p : song.bars[b])
      if (!song.patterns.count(p))
        return *error = "bar " + std::to_string(b + 1) + " names unknown pattern \"" + p + "\"",
               false;
  return true;
}

std::vector<float> RenderSong(const Song& song, int rate) {
  const float stepSeconds = song.StepSeconds();
  // At 120 beats per minute and 4 steps per beat a step lasts 0.125 s, so four bars of 16 steps
  // make 8 s, or 352800 samples at 44100.
  const size_t total = static_cast<size_t>(song.LengthSeconds() * static_cast<float>(rate));
  std::vector<float> mix(total, 0.0f);
  if (total == 0) return mix;

  std::map<std::string, std::vector<float>> samples;
  // Each sample instrument is rendered once here, and its hits only add scaled copies.
  for (const auto& [name, inst] : song.instruments)
    if (inst.isSample) samples[name] = RenderRecipe(inst.sample, rate);

  std::vector<float> out(total, 0.0f);
  for (size_t bar = 0; bar < song.bars.size(); ++bar) {
    for (const std::string& patternName : song.bars[bar]) {
      const MusicPattern& pattern = song.patterns.at(patternName);
      const MusicInstrument& inst = song.instruments.at(pattern.instrument);
      for (const MusicNote& note : pattern.notes) {
        const int step = static_cast<int>(bar) * song.stepsPerBar + note.step;
        float start = static_cast<float>(step) * stepSeconds;
        if (step % 2 == 1) start += song.swing * stepSeconds;
        if (inst.isSample) {
          const std::vector<float>& hit = samples[pattern.instrument];
          const size_t at = static_cast<size_t>(start * static_cast<float>(rate));
          // A late hit may ring past the song's end, so the buffer grows; the last loop folds the
          // excess back.
          if (out.size() < at + hit.size()) out.resize(at + hit.size(), 0.0f);
          for (size_t i = 0; i < hit.size(); ++i) out[at + i] += hit[i] * note.velocity;
          continue;
        }
        for (float hz : note.freqs) {
          SynthLayer layer = inst.voice;
          layer.start = start;
          layer.freq = hz;
          // Keeps the voice's slide as a ratio: a voice going from 440 to 220 makes a note at 880
          // end at 440.
          if (inst.voice.freqEnd > 0 && inst.voice.freq > 0)
            layer.freqEnd = hz * inst.voice.freqEnd / inst.voice.freq;
          // The gate shortens only the held part; the release is added whole. Two steps of 0.125 s
          // at gate 0.9 give 0.225 s plus the release.
          layer.length = static_cast<float>(note.steps) * stepSeconds * inst.gate +
                         inst.voice.envelope.release;
          layer.gain = inst.voice.gain * note.velocity;
          RenderLayer(layer, rate, out);
        }
      }
    }
  }
  // What rings past the end belongs at the start when the clip loops.
  for (size_t i = 0; i < out.size(); ++i) mix[i % total] += out[i];
  return mix;
}

}  // namespace md
