/*
 * Tests the ClipLibrary that turns JSON recipes into sound samples, the fault messages it gives,
 * and the WAV files that DumpSounds writes from it. The Library fixture loads the asset directory
 * into static members that its tests share, while the other tests add small recipes to libraries
 * of their own. The shared tests depend on what SetUpTestSuite left behind, so each begins by
 * asserting that the load succeeded, and none of them adds clips.
 */
#include "platform/audio/clip_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../prefs/temp_dir.h"
#include "platform/audio/sound_player.h"
#include "platform/audio/synth.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace md::test {
namespace {

// Initialised before main, so it is ready when SetUpTestSuite reads it.
const std::string kSounds = std::string(MD_ASSET_DIR) + "/sounds";

// Every clip the shared record names, the coin and the characters' voices.
const char* const kGameClips[] = {
    "audioBackgrond",   "audioRoadBonus",   "audioButton",      "audioTapPlay",    "audioOpenBox",
    "audioSwipeMove",   "audioSwipeUp",     "audioSwipeDown",   "audioUpSkis",     "audioCollider",
    "audioColliderDie", "audioSurprise",    "audioShowMessage", "audioRocket",     "audioCable",
    "audioTrapoline",   "audioBrokenGlass", "audioParReborn",   "audioParColSkis", "audioBonusText",
    "audioEatBonusBox", "audioPoStart",     "audioPoNear",      "audioPoFar",      "audioCoin",
    "voice01",          "voice02",          "voice03",          "voice04",         "voice05",
    "voice06",          "voice07",
};

struct Library : ::testing::Test {
  // GoogleTest calls this once before the suite's first test, so the directory is loaded a single
  // time. Keeping the result and the message lets every test report a failed load itself.
  static void SetUpTestSuite() {
    library = new ClipLibrary();
    std::string error;
    loaded = library->LoadDirectory(kSounds, &error);
    loadError = error;
  }
  // The suite owns the library through a raw pointer, so it is freed here after the last test.
  static void TearDownTestSuite() { delete library; }
  static inline ClipLibrary* library = nullptr;
  static inline bool loaded = false;
  static inline std::string loadError;
};

TEST_F(Library, HasEveryClipTheGameNames) {
  ASSERT_TRUE(loaded) << loadError;
  for (const char* name : kGameClips) EXPECT_TRUE(library->Has(name)) << name;
  // EveryClipIsAudibleAndUnclipped picks its length limits by IsSong, so music not marked as a
  // song would be held to less than 3 s.
  EXPECT_TRUE(library->IsSong("audioBackgrond"));
  EXPECT_TRUE(library->IsSong("audioRoadBonus"));
  EXPECT_FALSE(library->IsSong("audioCoin"));
  // An unknown name gives a null pointer, not a pointer to an empty reference.
  EXPECT_EQ(library->Find("noSuchClip"), nullptr);
}

// Levels of every clip: audible, not clipped, short for effects and long
// enough for music to bear repeating.
TEST_F(Library, EveryClipIsAudibleAndUnclipped) {
  ASSERT_TRUE(loaded) << loadError;
  for (const std::string& name : library->Names()) {
    SCOPED_TRACE(name);
    const AudioClipRef* clip = library->Find(name);
    // Find returns a pointer to a clip reference, so there are two things to check before **clip
    // is read: the entry and the clip it refers to.
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(*clip);
    EXPECT_EQ((*clip)->name, name);
    ClipLevels l = MeasureClip(**clip);
    EXPECT_EQ(l.clippedSamples, 0);
    EXPECT_GT(l.peak, 0.3f);
    EXPECT_LT(l.peak, 0.96f);
    // Turns the rms level into decibels, where -30 is a ratio of about 0.032. An rms of 0 gives
    // minus infinity, so silence fails here too.
    EXPECT_GT(20 * std::log10(l.rms), -30.0f);
    if (library->IsSong(name)) {
      EXPECT_GT((*clip)->Length(), 20.0f);
    } else {
      EXPECT_GT((*clip)->Length(), 0.05f);
      EXPECT_LT((*clip)->Length(), 3.0f);
    }
    // The same pointer every time: fields keep it.
    EXPECT_EQ(library->Find(name), clip);
  }
}

// The music loops: the step from the last sample to the first is no bigger
// than the steps inside the clip.
TEST_F(Library, MusicLoopsWithoutASeam) {
  ASSERT_TRUE(loaded) << loadError;
  for (const char* name : {"audioBackgrond", "audioRoadBonus"}) {
    SCOPED_TRACE(name);
    const auto& s = (*library->Find(name))->samples;
    int largestStep = 0;
    // Starts at 1 because each step compares a sample with the one before it.
    for (size_t i = 1; i < s.size(); ++i)
      largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // When the clip repeats, playback goes from back() straight to front(). If the largest step
    // inside were 900, a jump of 1000 here would fail.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
  }
}

TEST(ClipRecipes, FaultsNameTheFileAndThePlace) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // The expected text is a piece of the message, in many cases a path into the JSON. Positions in
  // lists count from 0: the bad "X4" is the second step of its pattern and is reported as step 1.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"layers": []})", "/layers: expected a list"},
      {R"({"layers": [{"wave": "sin", "length": 1}]})", "/layers/0/wave: expected sine"},
      {R"({"layers": [{"wave": "sine", "length": "long"}]})",
       "/layers/0/length: expected a number"},
      {R"({"layers": [{"wave": "sine", "freq": "H2"}]})", "\"H2\" is not a note name"},
      {R"({"layers": [{"wave": "sine", "envelope": {"atack": 0.1}}]})", "unknown key \"atack\""},
      {R"({"layers": [{"wave": "sine", "filter": {"type": "comb"}}]})",
       "/layers/0/filter/type: expected \"lowpass\""},
      {R"({"peak": 2, "layers": [{"wave": "sine"}]})", "/peak: must be between"},
      {R"({"song": {"instruments": {"a": {"voice": {"wave": "sine"}}},
                    "patterns": {"p": {"instrument": "b", "steps": "A4"}},
                    "sections": {"s": [["p"]]}, "order": ["s"]}})",
       "/song/patterns/p/instrument: no instrument \"b\""},
      {R"({"song": {"instruments": {"a": {"voice": {"wave": "sine"}}},
                    "patterns": {"p": {"instrument": "a", "steps": "A4 X4"}},
                    "sections": {"s": [["p"]]}, "order": ["s"]}})",
       "/song/patterns/p/steps: step 1"},
      {R"({"song": {"instruments": {"a": {"voice": {"wave": "sine"}}},
                    "patterns": {"p": {"instrument": "a", "steps": "A4"}},
                    "sections": {"s": [["p", "q"]]}, "order": ["s"]}})",
       "unknown pattern \"q\""},
      {R"({"song": {"instruments": {"a": {"voice": {"wave": "sine"}}},
                    "patterns": {"p": {"instrument": "a", "steps": "A4"}},
                    "sections": {"s": [["p"]]}, "order": ["t"]}})",
       "no section \"t\""},
  };
  for (const Case& c : cases) {
    // A new library for each case, so none can fail merely because the name "bad" is already
    // taken.
    ClipLibrary library;
    std::string error;
    EXPECT_FALSE(library.Add("bad", c.json, &error, "sounds/bad.json")) << c.json;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file name given to Add.
    EXPECT_EQ(error.rfind("sounds/bad.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  ClipLibrary library;
  std::string error;
  ASSERT_TRUE(library.Add("one", R"({"layers": [{"wave": "sine"}]})", &error));
  // A name already in use is refused, even when the recipe is identical.
  EXPECT_FALSE(library.Add("one", R"({"layers": [{"wave": "sine"}]})", &error));
}

// A recipe's fault gives the file, the line and the column, for a syntax
// error as for a bad value, so an author can go straight to it.
TEST(ClipRecipes, FaultsGiveTheLineAndColumn) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Lines and columns count from 1. In the first case column 19 is the second of the two commas;
  // in the second, column 27 is the minus sign of -1.
  const Case cases[] = {
      {"{\"layers\": [\n  {\"wave\": \"sine\",, \"length\": 0.1}]}",
       "sounds/bad.json: not valid JSON: syntax error while parsing object key - unexpected ','; "
       "expected string literal (line 2, column 19)"},
      {"{\"layers\": [\n  {\"wave\": \"sine\",\n   \"envelope\": {\"attack\": -1}}]}",
       "sounds/bad.json: /layers/0/envelope/attack: must be between 0 and 30, found -1 "
       "(line 3, column 27)"},
  };
  for (const Case& c : cases) {
    ClipLibrary library;
    std::string error;
    EXPECT_FALSE(library.Add("bad", c.json, &error, "sounds/bad.json"));
    // The whole message is compared, so a change in the JSON parser's own wording would also fail
    // this test.
    EXPECT_EQ(error, c.expected);
  }
}

// Clip fields in templates resolve through the library once it is registered.
TEST(ClipLibraryAssets, TemplatesReferenceClipsByName) {
  SetLogLevel(LogLevel::kError);
  // Declared before the engine and so destroyed after it, which keeps the library alive as long as
  // the engine's assets may look clips up in it.
  ClipLibrary library;
  std::string error;
  ASSERT_TRUE(library.Add("beep", R"({"layers": [{"wave": "square", "length": 0.1}]})", &error));
  Engine engine;
  engine.Types().Register<SoundPlayer>();
  // This has to come before AddTemplate, which is where clip names are checked: the unknown "boop"
  // below fails there, before anything is instantiated.
  library.RegisterWith(engine.Assets());
  ASSERT_TRUE(engine.Assets().AddTemplate(
      "speaker", R"({"components": [{"type": "SoundPlayer", "clip": "beep", "loop": true}]})",
      &error))
      << error;
  GameObject* copy = engine.Instantiate(*engine.Assets().FindTemplate("speaker"));
  auto* player = copy->GetComponent<SoundPlayer>();
  ASSERT_TRUE(player->clip);
  EXPECT_EQ(player->clip->name, "beep");
  EXPECT_FALSE(engine.Assets().AddTemplate(
      "broken", R"({"components": [{"type": "SoundPlayer", "clip": "boop"}]})", &error));
  EXPECT_NE(error.find("boop"), std::string::npos);
}

TEST(DumpSounds, WritesEveryClipAsAPlayableWav) {
  SetLogLevel(LogLevel::kError);
  ClipLibrary library;
  std::string error;
  ASSERT_TRUE(library.Add("a", R"({"layers": [{"wave": "sine", "length": 0.1}]})", &error));
  ASSERT_TRUE(library.Add("b", R"({"layers": [{"wave": "noise", "length": 0.2}]})", &error));
  TempDir dir;
  // Two levels that the test does not create itself, so DumpSounds has to make them.
  const std::string out = dir.path + "/wav/out";
  // The result is the number of clips written.
  ASSERT_EQ(DumpSounds(library, out, &error), 2) << error;
  for (const char* name : {"a", "b"}) {
    std::ifstream in(out + "/" + name + ".wav", std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const AudioClip& clip = **library.Find(name);
    // A 44-byte header, then two bytes per sample. This is an ASSERT because the fixed offsets
    // below rely on the size.
    ASSERT_EQ(bytes.size(), 44 + clip.samples.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // Joins two bytes, low one first: 0x34 0x12 gives 0x1234. Without the casts to uint8_t, a byte
    // of 0x80 or more would turn negative where char is signed and spoil the result.
    auto le16 = [&](size_t at) {
      return static_cast<int>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                    << 8);
    };
    EXPECT_EQ(le16(20), 1);   // PCM
    EXPECT_EQ(le16(22), 1);   // mono
    EXPECT_EQ(le16(34), 16);  // bits
    // Sample 100 starts at byte 44 + 200 = 244. le16 gives 0 to 65535, so the cast to int16_t
    // brings negative samples back: 65535 becomes -1.
    EXPECT_EQ(static_cast<int16_t>(le16(44 + 2 * 100)), clip.samples[100]);
  }
  // Directories cannot be created under /proc on Linux, so the dump fails, and failure is -1
  // rather than a count of 0.
  EXPECT_EQ(DumpSounds(library, "/proc/no-such-dir/x", &error), -1);
}

}  // namespace
}  // namespace md::test
