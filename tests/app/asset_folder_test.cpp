// A damaged asset folder at start-up: every loader reports the damaged path
// and the system's reason instead of throwing, and the game says it in one
// line and exits 1. Asset faults of every kind read the same way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "../platform/prefs/temp_dir.h"
#include "platform/animation/animation_library.h"
#include "platform/animation/animation_types.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/sound_player.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/model.h"
#include "platform/render/render_system.h"
#include "runner/character_models.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because an ofstream creates a file but no folder. The stream is
// a temporary that closes at the end of its statement, so the text is on disk before a loader
// reads it. A failed open isn't reported here; it shows up as a loader's failure later.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The smallest folder every loader accepts: one good file in each place.
void MakeAssetFolder(const fs::path& dir) {
  // Each folder named in kLoaders gets one file. UnreadableFile dereferences a directory iterator
  // without a check, which an empty folder would make undefined.
  Write(dir / "templates" / "thing.json", "{}");
  Write(dir / "scenes" / "empty.json", R"({"objects": []})");
  Write(dir / "sounds" / "beep.json", R"({"layers": [{"wave": "sine", "length": 0.05}]})");
  Write(dir / "models" / "cube.json", R"({"parts": [{"shape": "box"}]})");
  Write(dir / "clips" / "set.json", R"({"clips": {"x": {"length": 1}}})");
  Write(dir / "characters" / "models" / "head.json", R"({"parts": [{"shape": "sphere"}]})");
}

// One row of the loader half of the test grid. The name becomes part of a test name, so it holds
// letters only; that is why it stands apart from `folder`, which may contain a slash, as in
// "characters/models".
struct Loader {
  const char* name;
  const char* folder;  // the part of the asset folder it walks
  std::function<bool(const std::string& assetDir, std::string* error)> load;
};

// Each function builds its library anew on every call. The test loads twice, and the second load
// must not meet names left over from the first. Templates and scenes share one call, but have a
// row each so that the damage lands in either folder.
const Loader kLoaders[] = {
    {"templates", "templates",
     [](const std::string& dir, std::string* error) {
       Engine engine;
       return engine.Assets().LoadDirectory(dir, error);
     }},
    {"scenes", "scenes",
     [](const std::string& dir, std::string* error) {
       Engine engine;
       return engine.Assets().LoadDirectory(dir, error);
     }},
    {"sounds", "sounds",
     [](const std::string& dir, std::string* error) {
       ClipLibrary clips;
       // This loader is handed the sounds folder itself, while the others get the asset root and
       // find their own part of it.
       return clips.LoadDirectory(dir + "/sounds", error);
     }},
    {"models", "models",
     [](const std::string& dir, std::string* error) {
       RenderAssets render;
       return render.LoadDirectory(dir, error);
     }},
    {"characterModels", "characters/models",
     [](const std::string& dir, std::string* error) {
       RenderAssets render;
       return LoadCharacterModels(render, dir, error);
     }},
    {"clips", "clips",
     [](const std::string& dir, std::string* error) {
       AnimationLibrary animations;
       return animations.LoadDirectory(dir, error);
     }},
};

// The other half of the grid: one way to break a folder that loaded a moment ago, with the error
// it must lead to.
struct Damage {
  const char* name;
  bool permissions;  // relies on permission checks, which root passes
  // Damages `folder` inside `assetDir`; returns the path the fault must
  // start with and the reason it must give.
  std::function<std::pair<fs::path, std::string>(const fs::path& assetDir, const fs::path& folder)>
      apply;
};

const Damage kDamages[] = {
    {"SymlinkLoop", false,
     [](const fs::path&, const fs::path& folder) {
       // The target is relative to the link's own folder, so loop.json leads to itself. Creating
       // the link succeeds, as the target isn't resolved until someone opens it.
       fs::create_symlink("loop.json", folder / "loop.json");
       return std::pair{folder / "loop.json", std::string("Too many levels of symbolic links")};
     }},
    {"FileInsteadOfFolder", false,
     [](const fs::path&, const fs::path& folder) {
       // The folder has to go first, since a file can't be opened for writing under the name of an
       // existing folder.
       fs::remove_all(folder);
       std::ofstream(folder) << "{}";
       return std::pair{folder, std::string("not a folder")};
     }},
    {"UnreadableFolder", true,
     [](const fs::path&, const fs::path& folder) {
       // Takes away listing and entering as well, so the fault is the folder's and no file inside
       // is named.
       fs::permissions(folder, fs::perms::none);
       return std::pair{folder, std::string("Permission denied")};
     }},
    {"UnreadableFile", true,
     [](const fs::path&, const fs::path& folder) {
       // The folder holds a single file at this point, so the first entry is the one whose path
       // the error must start with.
       fs::path file = *fs::directory_iterator(folder);
       fs::permissions(file, fs::perms::none);
       return std::pair{file, std::string("Permission denied")};
     }},
    {"MissingAssetFolder", false,
     [](const fs::path& assetDir, const fs::path&) {
       fs::remove_all(assetDir);
       // The expected path is the root, which also fits a loader that reports its own subfolder:
       // ".../assets/sounds: ..." still starts with ".../assets". The reason is compared with
       // case, so the system's "No such file or directory" alone wouldn't match.
       return std::pair{assetDir, std::string("no such")};
     }},
};

// Cases print by name in test listings.
void PrintTo(const Loader& loader, std::ostream* os) {
  *os << loader.name;
}
// GoogleTest finds PrintTo by the type of its argument, so both overloads have to stay in the
// namespace of Loader and Damage.
void PrintTo(const Damage& damage, std::ostream* os) {
  *os << damage.name;
}

// Six loaders times five damages give 30 cases, each with its own temporary folder.
class DamagedAssetFolder : public ::testing::TestWithParam<std::tuple<Loader, Damage>> {};

TEST_P(DamagedAssetFolder, TheLoaderFailsNamingThePathAndTheReason) {
  const auto& [loader, damage] = GetParam();
  // Root passes permission checks, so the load would succeed and the case would fail for no fault
  // of the loader.
  if (damage.permissions && ::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  SetLogLevel(LogLevel::kError);
  TempDir temp;
  fs::path assets = fs::path(temp.path) / "assets";
  MakeAssetFolder(assets);
  std::string error;
  // The control: the same call must pass before the damage, or the failure below could come from a
  // bad sample file.
  ASSERT_TRUE(loader.load(assets.string(), &error)) << "the undamaged folder loads: " << error;

  // The damage picks the expected path and reason, so the checks below are the same for all 30
  // cases.
  auto [path, reason] = damage.apply(assets, assets / loader.folder);
  error.clear();
  EXPECT_FALSE(loader.load(assets.string(), &error));
  // rfind with position 0 looks for a match at the very start only, so this tests a prefix: the
  // path has to come first, not just appear somewhere.
  EXPECT_EQ(error.rfind(path.string(), 0), 0u) << error;
  EXPECT_NE(error.find(reason), std::string::npos) << error;
  // Start-up prints the error as a single line, so the loader may not put a line break into it.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  std::error_code ec;  // lets the temporary folder go
  // The overload with an error code is needed because these calls can fail: after
  // MissingAssetFolder neither path exists, and for SymlinkLoop the call follows the link round
  // its loop. After UnreadableFolder the rights must come back, or the files inside couldn't be
  // removed.
  fs::permissions(assets / loader.folder, fs::perms::owner_all, ec);
  fs::permissions(path, fs::perms::owner_all, ec);
}

INSTANTIATE_TEST_SUITE_P(Loaders, DamagedAssetFolder,
                         ::testing::Combine(::testing::ValuesIn(kLoaders),
                                            ::testing::ValuesIn(kDamages)),
                         [](const ::testing::TestParamInfo<DamagedAssetFolder::ParamType>& info) {
                           // Gives names such as "sounds_SymlinkLoop". GoogleTest accepts only
                           // letters, digits and underscores here, and no name twice.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// A name that resolves to nothing reads the same for every kind of asset,
// whichever file names it: "<file>: <path>: no <kind> called "<name>" (line,
// column)", the column being where the name stands.
TEST(AssetReferences, AMissingAssetReadsTheSameForEveryKind) {
  SetLogLevel(LogLevel::kError);
  Engine engine;
  // Component types and asset kinds are both registered before the first case, so that the type is
  // known and the missing asset is the fault that gets reported. The three libraries stay empty.
  RegisterRenderTypes(engine.Types());
  RegisterAnimationTypes(engine.Types());
  engine.Types().Register<SoundPlayer>();
  RenderAssets render;
  ClipLibrary clips;
  AnimationLibrary animations;
  render.RegisterAssetKinds(engine.Assets());
  clips.RegisterWith(engine.Assets());
  animations.RegisterAssetKinds(engine.Assets());

  struct Case {
    const char* file;
    std::string json;
    const char* path;
    const char* kind;
    std::function<bool(const std::string& json, std::string* error)> load;
  };
  // The name "t" given here is what the expected file name templates/t.json is made from.
  auto asTemplate = [&](const std::string& json, std::string* error) {
    return engine.Assets().AddTemplate("t", json, error);
  };
  const Case cases[] = {
      {"templates/t.json", R"({"components": [{"type": "MeshRenderer", "model": "nomodel"}]})",
       "/components/0/model", "model", asTemplate},
      {"templates/t.json", R"({"components": [{"type": "MeshRenderer", "material": "nomat"}]})",
       "/components/0/material", "material", asTemplate},
      {"templates/t.json", R"({"components": [{"type": "SoundPlayer", "clip": "noclip"}]})",
       "/components/0/clip", "sound clip", asTemplate},
      {"templates/t.json", R"({"components": [{"type": "Animator", "controller": "noanim"}]})",
       "/components/0/controller", "animator controller", asTemplate},
      {"models/m.json", R"({"parts": [{"shape": "box", "material": "nomat"}]})",
       "/parts/0/material", "material",
       [&](const std::string& json, std::string* error) {
         return render.AddModel("m", json, error);
       }},
      {"clips/s.json", R"({"controllers": {"c": {"states": [{"name": "S", "clip": "noclip"}]}}})",
       "/controllers/c/states/0/clip", "animation clip",
       [&](const std::string& json, std::string* error) {
         // Either step may report the missing clip. FinishControllers runs only when AddSet
         // succeeds, so it can't overwrite an error from the first step.
         return animations.AddSet("s", json, error) && animations.FinishControllers(error);
       }},
  };
  // Finds the first quoted word that starts with "no", so a new case must have no such word ahead
  // of the missing name.
  const std::regex name("\"(no\\w+)\"");
  for (const Case& c : cases) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(c.json, m, name));
    std::string expected = std::string(c.file) + ": " + c.path + ": no " + c.kind + " called \"" +
                           m[1].str() + "\" (line 1, column " + std::to_string(m.position(0) + 1) +
                           ")";
    std::string error;
    EXPECT_FALSE(c.load(c.json, &error)) << c.json;
    // Compares the whole text, so a change of wording for one kind of asset alone fails here.
    EXPECT_EQ(error, expected);
  }
}

// Character models live under characters/models/; a fault there names that
// file, not a path below models/ where no such file is.
TEST(AssetReferences, ACharacterModelFaultNamesItsRealFile) {
  TempDir temp;
  fs::path file = fs::path(temp.path) / "characters" / "models" / "max" / "head.json";
  Write(file, "{\"parts\": [\n  {\"shape\": \"torus\"}]}");
  RenderAssets render;
  std::string error;
  EXPECT_FALSE(LoadCharacterModels(render, temp.path, &error));
  EXPECT_EQ(error, file.string() + ": /parts/0/shape: unknown shape \"torus\" (line 2, column 13)");
}

// The real program with a copy of the game's assets that holds a symbolic
// link loop: exit 1 and one line naming the looping path.
TEST(DamagedAssetFolderRun, ExitsOneWithOneLineNamingThePath) {
  TempDir temp;
  fs::path assets = fs::path(temp.path) / "assets";
  // Works on a copy, so the link loop never enters the real assets.
  fs::copy(MD_ASSET_DIR, assets, fs::copy_options::recursive);
  // Covers a folder directly under the assets and one nested a level deeper.
  for (const char* folder : {"sounds", "templates/ui"}) {
    SCOPED_TRACE(folder);
    fs::path loop = assets / folder / "loop.json";
    fs::create_symlink("loop.json", loop);
    fs::path out = fs::path(temp.path) / "out.txt";
    // The paths go to the shell without quotes, so the temporary folder's path may hold no spaces.
    // Standard output is redirected before 2>&1, which sends both streams to the same file. A
    // single frame keeps the run short should the start succeed by mistake.
    std::string command = "METRO_DASH_ASSETS=" + assets.string() + " " + MD_GAME_BINARY +
                          " --headless --no-render --frames 1 --score-server off --race-server off"
                          " --data-dir " + temp.path +
                          "/data > " + out.string() + " 2>&1";
    int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code; WEXITSTATUS has a meaning only after a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(out);
    std::string line, said;
    int lines = 0;
    while (std::getline(in, line))
      if (line.rfind("metro-dash:", 0) == 0) {
        // Other output is allowed; only lines with the program's own prefix count towards the one
        // line expected.
        ++lines;
        said = line;
      }
    EXPECT_EQ(lines, 1) << said;
    EXPECT_NE(said.find(loop.string() + ": Too many levels of symbolic links"), std::string::npos)
        << said;
    // Removes the link itself without following it, so the second round has only its own loop to
    // report.
    fs::remove(loop);
  }
}

}  // namespace
}  // namespace md::test
