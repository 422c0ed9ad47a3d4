/*
 * Turns JSON sound files into clips in two stages. Add parses the text and lets Reader build a
 * SoundRecipe or a Song, which it keeps in an Entry only if the whole reading went without a
 * fault; Find renders that entry the first time its name is asked for and hands out the kept clip
 * from then on. Reader's methods share one AssetLoadContext, which remembers the fault, so they
 * return plain values and Add asks once at the end. DumpSounds goes through Find as well, so a
 * dump renders whatever was not rendered yet.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/audio/music.h"
#include "platform/audio/synth.h"
#include "platform/engine/asset_files.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/asset_value.h"
#include "platform/engine/log.h"

namespace md {

// Add sets exactly one of recipe and song, and Find relies on it: an entry without a song is taken
// to have a recipe. The struct is defined here so that the header can leave both types as forward
// declarations.
struct ClipLibrary::Entry {
  std::optional<SoundRecipe> recipe;
  std::optional<Song> song;
  mutable AudioClipRef clip;  // made on first use
};

namespace {

// Reads a recipe through the asset values, so a fault reads like every other
// asset fault: "sounds/audioCoin.json: /layers/1/envelope/attack: expected a
// number, found string (line 4, column 30)". Only the first fault counts; the
// reading goes on quietly after it so the code needs no early returns.
class Reader {
 public:
  explicit Reader(AssetLoadContext& ctx) : ctx_(ctx) {}
  bool Ok() const { return !ctx_.Failed(); }
  void Fail(const AssetValue& at, const std::string& message) { ctx_.Fail(at, message); }

  // Each method passes the keys it reads, so a new setting needs its key in that list as well as
  // the line that reads it. A value that is no object is a fault; callers that go on to loop over
  // the contents check Ok() first.
  void Keys(const AssetValue& obj, std::initializer_list<std::string_view> allowed) {
    if (!obj.IsObject()) return Fail(obj, "expected an object, found " + obj.TypeName());
    CheckKeys(obj, allowed, ctx_);
  }

  // A missing key returns the fallback without the range check, so a fallback may lie outside the
  // range: an echo without "delay" gets 0 although a written delay must be at least 0.001. An
  // out-of-range value is still returned after the fault is recorded, and Add then drops the whole
  // entry.
  float Number(const AssetValue& obj, std::string_view key, float fallback, float min = -1e9f,
               float max = 1e9f) {
    if (!obj.Has(key)) return fallback;
    AssetValue at = obj.Get(key);
    float v = fallback;
    if (!FieldTraits<float>::Load(v, at, ctx_)) return fallback;
    // Put as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(v >= min && v <= max))
      Fail(at, "must be between " + Show(min) + " and " + Show(max) + ", found " + Show(v));
    return v;
  }

  // A text is looked up as a note name; anything else goes to Number, so "A5" and 880 are both
  // accepted and only the number is held to 0 to 22000.
  float Frequency(const AssetValue& obj, std::string_view key, float fallback) {
    AssetValue at = obj.Get(key);
    if (at.IsString()) {
      float hz = 0;
      if (!NoteFrequency(at.AsString(), &hz))
        Fail(at, "\"" + at.AsString() + "\" is not a note name");
      return hz;
    }
    return Number(obj, key, fallback, 0, 22000);
  }

  // One of a few names; `names` pairs each with its value.
  template <class E>
  E Choice(const AssetValue& at, std::initializer_list<std::pair<const char*, E>> names,
           const char* expected, E fallback) {
    std::string name = at.AsString();
    for (const auto& [n, value] : names)
      if (name == n) return value;
    // Unlike in Number, the fallback is no default here: it comes back only after the fault is
    // recorded, to give the caller something to carry on with.
    Fail(at, expected);
    return fallback;
  }

  // Starts from the struct's own defaults and offers each one as the fallback, so a file needs to
  // write only what differs. Filter, Layer and Recipe work the same way for most of their
  // settings.
  SynthEnvelope Envelope(const AssetValue& j) {
    SynthEnvelope e;
    Keys(j, {"attack", "decay", "sustain", "release"});
    e.attack = Number(j, "attack", e.attack, 0, 30);
    e.decay = Number(j, "decay", e.decay, 0, 30);
    e.sustain = Number(j, "sustain", e.sustain, 0, 1);
    e.release = Number(j, "release", e.release, 0, 30);
    return e;
  }

  SynthFilter Filter(const AssetValue& j) {
    SynthFilter f;
    Keys(j, {"type", "cutoff", "cutoffEnd", "resonance"});
    using T = SynthFilter::Type;
    f.type =
        Choice(j.Get("type"),
               {{"lowpass", T::kLowPass}, {"highpass", T::kHighPass}, {"bandpass", T::kBandPass}},
               "expected \"lowpass\", \"highpass\" or \"bandpass\"", f.type);
    f.cutoff = Number(j, "cutoff", f.cutoff, 10, 22000);
    f.cutoffEnd = Number(j, "cutoffEnd", f.cutoffEnd, 0, 22000);
    f.resonance = Number(j, "resonance", f.resonance, 0.1f, 30);
    return f;
  }

  // Reads a layer for two users: the "layers" list of a recipe and the "voice" of a song's tone
  // instrument. A change to its keys or ranges therefore alters both kinds of file.
  SynthLayer Layer(const AssetValue& j) {
    SynthLayer l;
    Keys(j, {"wave", "start", "length", "freq", "freqEnd", "steps", "stepTime", "duty", "vibrato",
             "gain", "seed", "envelope", "filter"});
    if (!Ok()) return l;
    l.wave = Choice(j.Get("wave"),
                    {{"sine", SynthWave::kSine},
                     {"square", SynthWave::kSquare},
                     {"saw", SynthWave::kSaw},
                     {"triangle", SynthWave::kTriangle},
                     {"noise", SynthWave::kNoise}},
                    "expected sine, square, saw, triangle or noise", l.wave);
    l.start = Number(j, "start", l.start, 0, 120);
    l.length = Number(j, "length", l.length, 0.001f, 120);
    l.freq = Frequency(j, "freq", l.freq);
    l.freqEnd = Frequency(j, "freqEnd", l.freqEnd);
    if (j.Has("steps")) {
      AssetValue steps = j.Get("steps");
      if (!steps.IsArray() || steps.Size() == 0) Fail(steps, "expected a list of numbers");
      // Ok() in the condition skips the loop when "steps" was no list and ends it at the first bad
      // entry.
      for (size_t i = 0; Ok() && i < steps.Size(); ++i) {
        AssetValue step = steps.At(i);
        // The negated comparison turns away zero, negative numbers and NaN alike.
        if (!step.IsNumber() || !(step.AsNumber() > 0))
          Fail(step, "expected a positive number");
        else
          l.steps.push_back(static_cast<float>(step.AsNumber()));
      }
    }
    l.stepTime = Number(j, "stepTime", l.stepTime, 0.001f, 10);
    l.duty = Number(j, "duty", l.duty, 0.01f, 0.99f);
    l.gain = Number(j, "gain", l.gain, 0, 4);
    l.seed = static_cast<uint32_t>(Number(j, "seed", 1, 1, 1e9f));
    if (j.Has("vibrato")) {
      AssetValue v = j.Get("vibrato");
      Keys(v, {"rate", "depth"});
      l.vibratoRate = Number(v, "rate", 0, 0, 50);
      l.vibratoDepth = Number(v, "depth", 0, 0, 12);
    }
    if (j.Has("envelope")) l.envelope = Envelope(j.Get("envelope"));
    if (j.Has("filter")) l.filter = Filter(j.Get("filter"));
    return l;
  }

  // Used for a whole effect file and for the "sample" of a song's instrument, which is why it
  // takes the value to read and not the document's root.
  SoundRecipe Recipe(const AssetValue& j) {
    SoundRecipe r;
    Keys(j, {"peak", "duration", "echo", "layers"});
    if (!Ok()) return r;
    r.peak = Number(j, "peak", r.peak, 0.05f, 0.95f);
    r.duration = Number(j, "duration", 0, 0, 120);
    if (j.Has("echo")) {
      AssetValue e = j.Get("echo");
      Keys(e, {"delay", "feedback"});
      r.echoDelay = Number(e, "delay", 0, 0.001f, 5);
      r.echoFeedback = Number(e, "feedback", r.echoFeedback, 0, 0.9f);
    }
    AssetValue layers = j.Get("layers");
    // Fail returns nothing, so the comma lets one statement record the fault and still return the
    // half-built result; SongOf leaves early in the same way.
    if (!layers.IsArray() || layers.Size() == 0)
      return Fail(layers, "expected a list of at least one layer"), r;
    for (size_t i = 0; Ok() && i < layers.Size(); ++i) r.layers.push_back(Layer(layers.At(i)));
    return r;
  }

  // Reads in the order the parts depend on each other: instruments, then the patterns that play
  // them, then the sections that "order" strings together. Unlike the smaller readers it returns
  // at most faults, because later steps look up what earlier ones stored.
  Song SongOf(const AssetValue& j) {
    Song s;
    Keys(j, {"tempo", "stepsPerBeat", "stepsPerBar", "swing", "peak", "instruments", "patterns",
             "sections", "order"});
    if (!Ok()) return s;
    // The lower limits on tempo and stepsPerBeat keep the divisors in Song::StepSeconds above
    // zero.
    s.tempo = Number(j, "tempo", s.tempo, 20, 400);
    s.stepsPerBeat = static_cast<int>(Number(j, "stepsPerBeat", 4, 1, 32));
    s.stepsPerBar = static_cast<int>(Number(j, "stepsPerBar", 16, 1, 256));
    s.swing = Number(j, "swing", 0, 0, 0.9f);
    s.peak = Number(j, "peak", s.peak, 0.05f, 0.95f);

    AssetValue instruments = j.Get("instruments");
    if (!instruments.IsObject()) return Fail(instruments, "expected an object of instruments"), s;
    for (const std::string& name : instruments.Keys()) {
      AssetValue inst = instruments.Get(name);
      Keys(inst, {"voice", "sample", "gate"});
      if (!Ok()) return s;
      MusicInstrument mi;
      mi.gate = Number(inst, "gate", mi.gate, 0.05f, 1);
      // The two answers are equal when both keys are there or neither is, so one comparison
      // refuses both cases.
      if (inst.Has("voice") == inst.Has("sample"))
        return Fail(inst, "needs exactly one of \"voice\" and \"sample\""), s;
      if (inst.Has("voice")) {
        mi.voice = Layer(inst.Get("voice"));
      } else {
        mi.isSample = true;
        mi.sample = Recipe(inst.Get("sample"));
      }
      s.instruments[name] = std::move(mi);
    }

    AssetValue patterns = j.Get("patterns");
    if (!patterns.IsObject()) return Fail(patterns, "expected an object of patterns"), s;
    for (const std::string& name : patterns.Keys()) {
      AssetValue pj = patterns.Get(name);
      Keys(pj, {"instrument", "steps"});
      if (!Ok()) return s;
      AssetValue instrument = pj.Get("instrument"), steps = pj.Get("steps");
      if (!instrument.IsString() || !steps.IsString())
        return Fail(pj, "needs \"instrument\" and \"steps\" texts"), s;
      MusicPattern pattern;
      pattern.instrument = instrument.AsString();
      // The instrument has to be known before the steps are parsed, since isSample decides whether
      // the tokens are hits or note names.
      auto inst = s.instruments.find(pattern.instrument);
      if (inst == s.instruments.end())
        return Fail(instrument, "no instrument \"" + pattern.instrument + "\""), s;
      std::string why;
      if (!ParsePattern(steps.AsString(), inst->second.isSample, &pattern, &why))
        return Fail(steps, why), s;
      s.patterns[name] = std::move(pattern);
    }

    AssetValue sections = j.Get("sections");
    if (!sections.IsObject()) return Fail(sections, "expected an object of sections"), s;
    AssetValue order = j.Get("order");
    if (!order.IsArray() || order.Size() == 0)
      return Fail(order, "expected a list of section names"), s;
    // Sections are flattened into one list of bars and copied at each mention. With "a" of two
    // bars and "b" of one, the order a, b, a gives five bars. The Song keeps no section names
    // afterwards.
    for (size_t i = 0; i < order.Size(); ++i) {
      AssetValue entry = order.At(i);
      if (!entry.IsString()) return Fail(entry, "expected a section name"), s;
      std::string section = entry.AsString();
      if (!sections.Has(section)) return Fail(entry, "no section \"" + section + "\""), s;
      AssetValue bars = sections.Get(section);
      if (!bars.IsArray()) return Fail(bars, "expected a list of bars"), s;
      for (size_t b = 0; b < bars.Size(); ++b) {
        AssetValue bar = bars.At(b);
        if (!bar.IsArray()) return Fail(bar, "expected a list of pattern names"), s;
        std::vector<std::string> names;
        if (!FieldTraits<std::vector<std::string>>::Load(names, bar, ctx_)) return s;
        s.bars.push_back(std::move(names));
      }
    }
    std::string why;
    // Catches what the reading above let through: patterns longer than a bar, bars naming unknown
    // patterns, and an order whose sections hold no bars. The bars no longer know their place in
    // the file, so the fault is reported at the song object.
    if (!ValidateSong(s, &why)) Fail(j, why);
    return s;
  }

 private:
  // A stream drops trailing zeros, so a limit reads "0.05" where std::to_string would give
  // "0.050000".
  static std::string Show(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
  }
  AssetLoadContext& ctx_;
};

// Appends the lowest `bytes` bytes of v, least significant first, whatever the machine's own byte
// order: 44100 is 0xAC44 and comes out as 44 AC 00 00 in four bytes.
void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

// Constructor and destructor live here because destroying the map of unique_ptr<Entry> needs the
// complete Entry.
ClipLibrary::ClipLibrary() = default;
ClipLibrary::~ClipLibrary() = default;

// The clip name is the file name without folder or extension, so two files of the same name in
// different subfolders clash and the second is refused. Loading stops at the first fault; clips
// added before it stay in the library.
bool ClipLibrary::LoadDirectory(const std::string& dir, std::string* error) {
  if (!RequireAssetFolder(dir, "sound folder", error)) return false;
  std::vector<std::filesystem::path> files;
  if (!ListAssetFiles(dir, ".json", true, &files, error)) return false;
  for (const auto& file : files) {
    std::string text;
    if (!ReadAssetFile(file, &text, error)) return false;
    if (!Add(file.stem().string(), text, error, file.string())) return false;
  }
  return true;
}

bool ClipLibrary::Add(std::string name, std::string_view jsonText, std::string* error,
                      std::string_view source) {
  std::string where = source.empty() ? name : std::string(source);
  if (entries_.count(name))
    return *error = where + ": a clip called \"" + name + "\" already exists", false;
  auto doc = AssetDocument::Parse(where, jsonText, error);
  if (!doc) return false;
  AssetLoadContext ctx("sound recipes");
  Reader reader(ctx);
  AssetValue root = doc->Root();
  auto entry = std::make_unique<Entry>();
  if (root.Has("song")) {
    reader.Keys(root, {"song"});
    entry->song = reader.SongOf(root.Get("song"));
    // The name is copied into the song or recipe here because Find passes it to MakeClip, and the
    // emplace below moves the original away.
    entry->song->name = name;
  } else {
    entry->recipe = reader.Recipe(root);
    entry->recipe->name = name;
  }
  if (!reader.Ok()) return *error = ctx.Error(), false;
  entries_.emplace(std::move(name), std::move(entry));
  return true;
}

// The returned address is that of the AudioClipRef inside the heap-allocated Entry. Adding more
// clips does not move it, and no method removes an entry. The first call for a name pays for the
// whole rendering, which for a song means its full length.
const AudioClipRef* ClipLibrary::Find(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  Entry& e = *it->second;
  if (!e.clip) {
    if (e.song)
      e.clip = MakeClip(e.song->name, RenderSong(*e.song, kSampleRate), kSampleRate, e.song->peak);
    else
      e.clip = MakeClip(e.recipe->name, RenderRecipe(*e.recipe, kSampleRate), kSampleRate,
                        e.recipe->peak);
  }
  return &e.clip;
}

bool ClipLibrary::Has(std::string_view name) const {
  return entries_.find(name) != entries_.end();
}

// Answers from the parsed entry without rendering; an unknown name counts as no song.
bool ClipLibrary::IsSong(std::string_view name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second->song.has_value();
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, e] : entries_) names.push_back(name);
  return names;
}

// The callback keeps `this`, so the library must outlive every lookup made through `assets`. It
// hands over a pointer to the AudioClipRef, not to the clip, as the "clip" kind expects.
void ClipLibrary::RegisterWith(AssetLibrary& assets) const {
  assets.RegisterAssetKind("clip",
                           [this](std::string_view name) -> const void* { return Find(name); });
}

bool WriteWav(const std::string& path, const AudioClip& clip, std::string* error) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 100 samples
  // dataBytes is 200, this field 236 and the file 244 bytes long.
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, rate, 4);
  // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
  // mono 16-bit and must change together with the sample format.
  PutLe(out, rate * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, dataBytes, 4);
  for (int16_t s : clip.samples) PutLe(out, static_cast<uint16_t>(s), 2);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Closing flushes the buffer, so testing the stream afterwards also catches a write that fails
  // only then, besides a file that never opened.
  file.close();
  if (!file) return *error = "cannot write " + path, false;
  return true;
}

// Stops at the first file that cannot be written and leaves the earlier ones in place. The lookup
// needs no null check, as the names come from the library itself.
int DumpSounds(const ClipLibrary& library, const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Tests the result and not the call, so a folder that already existed is fine.
  if (!std::filesystem::is_directory(dir, ec)) return *error = "cannot create " + dir, -1;
  int written = 0;
  for (const std::string& name : library.Names()) {
    const AudioClipRef* clip = library.Find(name);
    if (!WriteWav(dir + "/" + name + ".wav", **clip, error)) return -1;
    ClipLevels l = MeasureClip(**clip);
    char line[160];
    // The floor of 1e-6 keeps the logarithm finite: a silent clip shows as -120 dBFS.
    std::snprintf(line, sizeof line, "sounds: %s.wav  %.2f s  peak %.1f dBFS  rms %.1f dBFS%s",
                  name.c_str(), (*clip)->Length(), 20 * std::log10(std::max(l.peak, 1e-6f)),
                  20 * std::log10(std::max(l.rms, 1e-6f)), l.clippedSamples ? "  CLIPPED" : "");
    LogInfo(line);
    ++written;
  }
  return written;
}

}  // namespace md
