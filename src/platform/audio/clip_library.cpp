#include "platform/audio/clip_library.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/audio/music.h"
#include "platform/audio/synth.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/log.h"

namespace md {

struct ClipLibrary::Entry {
  std::optional<SoundRecipe> recipe;
  std::optional<Song> song;
  mutable AudioClipRef clip;  // made on first use
};

namespace {

using Json = nlohmann::json;

// Reads recipe JSON with the path of every value at hand, so a fault reads
// "audioCoin.json: layers[1].envelope.attack: expected a number".
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}
  bool ok = true;
  std::string error;

  void Fail(const std::string& path, const std::string& message) {
    if (!ok) return;
    ok = false;
    error = source_ + ": " + (path.empty() ? "" : path + ": ") + message;
  }

  void Keys(const Json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!obj.is_object()) return Fail(path, "expected an object");
    for (auto& [k, v] : obj.items()) {
      bool known = false;
      for (const char* a : allowed) known = known || k == a;
      if (!known) Fail(path, "unknown key \"" + k + "\"");
    }
  }

  float Number(const Json& obj, const char* key, const std::string& path, float fallback,
               float min = -1e9f, float max = 1e9f) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::string at = Join(path, key);
    if (!it->is_number()) return Fail(at, "expected a number"), fallback;
    float v = it->get<float>();
    if (!(v >= min && v <= max))
      Fail(at, "must be between " + Show(min) + " and " + Show(max) + ", found " + Show(v));
    return v;
  }

  float Frequency(const Json& obj, const char* key, const std::string& path, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (it->is_string()) {
      float hz = 0;
      if (!NoteFrequency(it->get<std::string>(), &hz))
        Fail(Join(path, key), "\"" + it->get<std::string>() + "\" is not a note name");
      return hz;
    }
    return Number(obj, key, path, fallback, 0, 22000);
  }

  SynthEnvelope Envelope(const Json& j, const std::string& path) {
    SynthEnvelope e;
    Keys(j, path, {"attack", "decay", "sustain", "release"});
    e.attack = Number(j, "attack", path, e.attack, 0, 30);
    e.decay = Number(j, "decay", path, e.decay, 0, 30);
    e.sustain = Number(j, "sustain", path, e.sustain, 0, 1);
    e.release = Number(j, "release", path, e.release, 0, 30);
    return e;
  }

  SynthFilter Filter(const Json& j, const std::string& path) {
    SynthFilter f;
    Keys(j, path, {"type", "cutoff", "cutoffEnd", "resonance"});
    auto type = j.find("type");
    std::string t = type != j.end() && type->is_string() ? type->get<std::string>() : "";
    if (t == "lowpass")
      f.type = SynthFilter::Type::kLowPass;
    else if (t == "highpass")
      f.type = SynthFilter::Type::kHighPass;
    else if (t == "bandpass")
      f.type = SynthFilter::Type::kBandPass;
    else
      Fail(Join(path, "type"), "expected \"lowpass\", \"highpass\" or \"bandpass\"");
    f.cutoff = Number(j, "cutoff", path, f.cutoff, 10, 22000);
    f.cutoffEnd = Number(j, "cutoffEnd", path, f.cutoffEnd, 0, 22000);
    f.resonance = Number(j, "resonance", path, f.resonance, 0.1f, 30);
    return f;
  }

  SynthLayer Layer(const Json& j, const std::string& path) {
    SynthLayer l;
    Keys(j, path,
         {"wave", "start", "length", "freq", "freqEnd", "steps", "stepTime", "duty", "vibrato",
          "gain", "seed", "envelope", "filter"});
    if (!ok) return l;
    auto wave = j.find("wave");
    std::string w = wave != j.end() && wave->is_string() ? wave->get<std::string>() : "";
    if (w == "sine")
      l.wave = SynthWave::kSine;
    else if (w == "square")
      l.wave = SynthWave::kSquare;
    else if (w == "saw")
      l.wave = SynthWave::kSaw;
    else if (w == "triangle")
      l.wave = SynthWave::kTriangle;
    else if (w == "noise")
      l.wave = SynthWave::kNoise;
    else
      Fail(Join(path, "wave"), "expected sine, square, saw, triangle or noise");
    l.start = Number(j, "start", path, l.start, 0, 120);
    l.length = Number(j, "length", path, l.length, 0.001f, 120);
    l.freq = Frequency(j, "freq", path, l.freq);
    l.freqEnd = Frequency(j, "freqEnd", path, l.freqEnd);
    if (auto s = j.find("steps"); s != j.end()) {
      if (!s->is_array() || s->empty()) Fail(Join(path, "steps"), "expected a list of numbers");
      for (size_t i = 0; ok && i < s->size(); ++i) {
        if (!(*s)[i].is_number() || !((*s)[i].get<float>() > 0))
          Fail(Join(path, "steps") + "[" + std::to_string(i) + "]", "expected a positive number");
        else
          l.steps.push_back((*s)[i].get<float>());
      }
    }
    l.stepTime = Number(j, "stepTime", path, l.stepTime, 0.001f, 10);
    l.duty = Number(j, "duty", path, l.duty, 0.01f, 0.99f);
    l.gain = Number(j, "gain", path, l.gain, 0, 4);
    l.seed = static_cast<uint32_t>(Number(j, "seed", path, 1, 1, 1e9f));
    if (auto v = j.find("vibrato"); v != j.end()) {
      std::string at = Join(path, "vibrato");
      Keys(*v, at, {"rate", "depth"});
      l.vibratoRate = Number(*v, "rate", at, 0, 0, 50);
      l.vibratoDepth = Number(*v, "depth", at, 0, 0, 12);
    }
    if (auto e = j.find("envelope"); e != j.end())
      l.envelope = Envelope(*e, Join(path, "envelope"));
    if (auto f = j.find("filter"); f != j.end()) l.filter = Filter(*f, Join(path, "filter"));
    return l;
  }

  SoundRecipe Recipe(const Json& j, const std::string& path) {
    SoundRecipe r;
    Keys(j, path, {"peak", "duration", "echo", "layers"});
    if (!ok) return r;
    r.peak = Number(j, "peak", path, r.peak, 0.05f, 0.95f);
    r.duration = Number(j, "duration", path, 0, 0, 120);
    if (auto e = j.find("echo"); e != j.end()) {
      std::string at = Join(path, "echo");
      Keys(*e, at, {"delay", "feedback"});
      r.echoDelay = Number(*e, "delay", at, 0, 0.001f, 5);
      r.echoFeedback = Number(*e, "feedback", at, r.echoFeedback, 0, 0.9f);
    }
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty())
      return Fail(Join(path, "layers"), "expected a list of at least one layer"), r;
    for (size_t i = 0; ok && i < layers->size(); ++i)
      r.layers.push_back(Layer((*layers)[i], Join(path, "layers") + "[" + std::to_string(i) + "]"));
    return r;
  }

  Song SongOf(const Json& j, const std::string& path) {
    Song s;
    Keys(j, path,
         {"tempo", "stepsPerBeat", "stepsPerBar", "swing", "peak", "instruments", "patterns",
          "sections", "order"});
    if (!ok) return s;
    s.tempo = Number(j, "tempo", path, s.tempo, 20, 400);
    s.stepsPerBeat = static_cast<int>(Number(j, "stepsPerBeat", path, 4, 1, 32));
    s.stepsPerBar = static_cast<int>(Number(j, "stepsPerBar", path, 16, 1, 256));
    s.swing = Number(j, "swing", path, 0, 0, 0.9f);
    s.peak = Number(j, "peak", path, s.peak, 0.05f, 0.95f);

    std::string at = Join(path, "instruments");
    auto instruments = j.find("instruments");
    if (instruments == j.end() || !instruments->is_object())
      return Fail(at, "expected an object of instruments"), s;
    for (auto& [name, inst] : instruments->items()) {
      std::string ip = Join(at, name);
      Keys(inst, ip, {"voice", "sample", "gate"});
      if (!ok) return s;
      MusicInstrument mi;
      mi.gate = Number(inst, "gate", ip, mi.gate, 0.05f, 1);
      if (inst.contains("voice") == inst.contains("sample"))
        return Fail(ip, "needs exactly one of \"voice\" and \"sample\""), s;
      if (inst.contains("voice")) {
        mi.voice = Layer(inst["voice"], Join(ip, "voice"));
      } else {
        mi.isSample = true;
        mi.sample = Recipe(inst["sample"], Join(ip, "sample"));
      }
      s.instruments[name] = std::move(mi);
    }

    at = Join(path, "patterns");
    auto patterns = j.find("patterns");
    if (patterns == j.end() || !patterns->is_object())
      return Fail(at, "expected an object of patterns"), s;
    for (auto& [name, pj] : patterns->items()) {
      std::string pp = Join(at, name);
      Keys(pj, pp, {"instrument", "steps"});
      if (!ok) return s;
      if (!pj.contains("instrument") || !pj["instrument"].is_string() || !pj.contains("steps") ||
          !pj["steps"].is_string())
        return Fail(pp, "needs \"instrument\" and \"steps\" texts"), s;
      MusicPattern pattern;
      pattern.instrument = pj["instrument"].get<std::string>();
      auto inst = s.instruments.find(pattern.instrument);
      if (inst == s.instruments.end())
        return Fail(Join(pp, "instrument"), "no instrument \"" + pattern.instrument + "\""), s;
      std::string why;
      if (!ParsePattern(pj["steps"].get<std::string>(), inst->second.isSample, &pattern, &why))
        return Fail(Join(pp, "steps"), why), s;
      s.patterns[name] = std::move(pattern);
    }

    at = Join(path, "sections");
    auto sections = j.find("sections");
    if (sections == j.end() || !sections->is_object())
      return Fail(at, "expected an object of sections"), s;
    auto order = j.find("order");
    if (order == j.end() || !order->is_array() || order->empty())
      return Fail(Join(path, "order"), "expected a list of section names"), s;
    for (size_t i = 0; i < order->size(); ++i) {
      std::string op = Join(path, "order") + "[" + std::to_string(i) + "]";
      if (!(*order)[i].is_string()) return Fail(op, "expected a section name"), s;
      std::string section = (*order)[i].get<std::string>();
      auto sj = sections->find(section);
      if (sj == sections->end()) return Fail(op, "no section \"" + section + "\""), s;
      std::string sp = Join(at, section);
      if (!sj->is_array()) return Fail(sp, "expected a list of bars"), s;
      for (size_t b = 0; b < sj->size(); ++b) {
        const Json& bar = (*sj)[b];
        std::string bp = sp + "[" + std::to_string(b) + "]";
        if (!bar.is_array()) return Fail(bp, "expected a list of pattern names"), s;
        std::vector<std::string> names;
        for (const Json& n : bar) {
          if (!n.is_string()) return Fail(bp, "expected pattern names"), s;
          names.push_back(n.get<std::string>());
        }
        s.bars.push_back(std::move(names));
      }
    }
    std::string why;
    if (!ValidateSong(s, &why)) Fail(path, why);
    return s;
  }

 private:
  static std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }
  static std::string Show(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
  }
  std::string source_;
};

void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

ClipLibrary::ClipLibrary() = default;
ClipLibrary::~ClipLibrary() = default;

bool ClipLibrary::LoadDirectory(const std::string& dir, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    return *error = "sound recipes: " + dir + " is not a directory", false;
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return *error = file.string() + ": cannot be read", false;
    if (!Add(file.stem().string(), text.str(), error, file.string())) return false;
  }
  return true;
}

bool ClipLibrary::Add(std::string name, std::string_view jsonText, std::string* error,
                      std::string_view source) {
  std::string where = source.empty() ? name : std::string(source);
  if (entries_.count(name))
    return *error = where + ": a clip called \"" + name + "\" already exists", false;
  Json doc = Json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) return *error = where + ": not valid JSON", false;
  Reader reader(where);
  auto entry = std::make_unique<Entry>();
  if (doc.is_object() && doc.contains("song")) {
    reader.Keys(doc, "", {"song"});
    entry->song = reader.SongOf(doc["song"], "song");
    if (entry->song) entry->song->name = name;
  } else {
    entry->recipe = reader.Recipe(doc, "");
    if (entry->recipe) entry->recipe->name = name;
  }
  if (!reader.ok) return *error = reader.error, false;
  entries_.emplace(std::move(name), std::move(entry));
  return true;
}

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

bool ClipLibrary::IsSong(std::string_view name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second->song.has_value();
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, e] : entries_) names.push_back(name);
  return names;
}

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
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, rate, 4);
  PutLe(out, rate * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, dataBytes, 4);
  for (int16_t s : clip.samples) PutLe(out, static_cast<uint16_t>(s), 2);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  if (!file) return *error = "cannot write " + path, false;
  return true;
}

int DumpSounds(const ClipLibrary& library, const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return *error = "cannot create " + dir, -1;
  int written = 0;
  for (const std::string& name : library.Names()) {
    const AudioClipRef* clip = library.Find(name);
    if (!WriteWav(dir + "/" + name + ".wav", **clip, error)) return -1;
    ClipLevels l = MeasureClip(**clip);
    char line[160];
    std::snprintf(line, sizeof line, "sounds: %s.wav  %.2f s  peak %.1f dBFS  rms %.1f dBFS%s",
                  name.c_str(), (*clip)->Length(), 20 * std::log10(std::max(l.peak, 1e-6f)),
                  20 * std::log10(std::max(l.rms, 1e-6f)), l.clippedSamples ? "  CLIPPED" : "");
    LogInfo(line);
    ++written;
  }
  return written;
}

}  // namespace md
