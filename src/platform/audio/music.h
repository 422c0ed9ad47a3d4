// The music sequencer: a song is a list of bars, each bar a few patterns
// played together, each pattern one instrument's notes on a grid of steps.
// Instruments are either tones (a synthesiser layer whose pitch the note
// sets) or samples (a recipe rendered once and triggered, for drums). The
// render is exactly the song's length and wraps the ringing tails of the last
// bar into the first, so the clip loops without a seam.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/synth.h"

namespace md {

struct MusicInstrument {
  SynthLayer voice;       // tones: wave, envelope, filter, gain; the note sets the pitch
  bool isSample = false;  // samples: `sample` is triggered as it is
  SoundRecipe sample;
  float gate = 0.9f;  // share of a note's steps it sounds before its release
};

struct MusicNote {
  int step = 0;
  int steps = 1;             // length in steps, holds included
  std::vector<float> freqs;  // tones: one per chord member
  float velocity = 1;
};

struct MusicPattern {
  std::string instrument;
  std::vector<MusicNote> notes;
  int length = 0;  // steps
};

struct Song {
  std::string name;
  float tempo = 120;  // beats per minute
  int stepsPerBeat = 4;
  int stepsPerBar = 16;
  float swing = 0;  // share of a step the off-beat steps are late by
  float peak = 0.5f;
  std::map<std::string, MusicInstrument> instruments;
  std::map<std::string, MusicPattern> patterns;
  std::vector<std::vector<std::string>> bars;  // pattern names per bar

  float StepSeconds() const { return 60.0f / tempo / static_cast<float>(stepsPerBeat); }
  float LengthSeconds() const {
    return StepSeconds() * static_cast<float>(stepsPerBar) * static_cast<float>(bars.size());
  }
};

// A pattern from its text: one token per step, separated by spaces; a note
// name ("A3") or a chord ("A3+C4+E4") starts a note, "-" holds the one before,
// "." is silence; for samples "x" is a hit and "o" a soft one.
bool ParsePattern(const std::string& text, bool sampleInstrument, MusicPattern* out,
                  std::string* error);

// Checks that every bar names known patterns with known instruments that fit
// in a bar.
bool ValidateSong(const Song& song, std::string* error);

std::vector<float> RenderSong(const Song& song, int rate);

}  // namespace md
