// The game's sound clips, synthesised from the recipes in assets/sounds/:
// one JSON file per clip, named like the clip ("audioCoin.json" makes the clip
// "audioCoin"). A file is either an effect recipe
//
//   { "peak": 0.7, "duration": 0, "echo": {"delay": 0.09, "feedback": 0.3},
//     "layers": [ { "wave": "sine|square|saw|triangle|noise", "start": 0,
//                   "length": 0.2, "freq": 880 or "A5", "freqEnd": 1320,
//                   "steps": [1, 1.5], "stepTime": 0.05, "duty": 0.5,
//                   "vibrato": {"rate": 6, "depth": 0.2}, "gain": 1, "seed": 1,
//                   "envelope": {"attack", "decay", "sustain", "release"},
//                   "filter": {"type": "lowpass|highpass|bandpass",
//                              "cutoff", "cutoffEnd", "resonance"} } ] }
//
// or a song for the sequencer (music.h)
//
//   { "song": { "tempo": 120, "stepsPerBeat": 4, "stepsPerBar": 16, "swing": 0,
//               "peak": 0.5,
//               "instruments": { "bass": {"voice": <layer>, "gate": 0.8},
//                                "kick": {"sample": <recipe>} },
//               "patterns": { "bassA": {"instrument": "bass", "steps": "A2 . A3 -"} },
//               "sections": { "intro": [["bassA", "kick"], ...] },
//               "order": ["intro", "intro"] } }
//
// Every file is parsed and checked when the directory loads (a fault names the
// file and the path inside it); clips are synthesised when first asked for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace md {

class AssetLibrary;
struct SoundRecipe;
struct Song;

class ClipLibrary {
 public:
  static constexpr int kSampleRate = 44100;

  ClipLibrary();
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // Reads every *.json under `dir` (subfolders included). False on the first
  // fault, with `error` naming the file.
  bool LoadDirectory(const std::string& dir, std::string* error);
  // One recipe or song from its JSON text; `source` names it in errors.
  bool Add(std::string name, std::string_view jsonText, std::string* error,
           std::string_view source = {});

  // The clip, synthesised on first use; null when there is no such name.
  // The pointer stays valid as long as the library lives.
  const AudioClipRef* Find(std::string_view name) const;
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;
  bool IsSong(std::string_view name) const;

  // Makes fields of the "clip" kind resolve here. Must happen before the
  // asset library loads anything that names a clip.
  void RegisterWith(AssetLibrary& assets) const;

 private:
  struct Entry;
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

// A 16-bit mono PCM WAV file of `clip`.
bool WriteWav(const std::string& path, const AudioClip& clip, std::string* error);

// `--dump-sounds DIR`: writes every clip of `library` as DIR/<name>.wav
// (creating DIR) and logs each one's peak and RMS level. Returns the number of
// files written, or -1 with `error` set.
int DumpSounds(const ClipLibrary& library, const std::string& dir, std::string* error);

}  // namespace md
