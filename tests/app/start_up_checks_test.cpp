// What the program checks once the assets are loaded, before the first frame.
#include <filesystem>

#include "tests/app/game_run_fixture.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

// Every normal start passes through both scenes, so they are checked whatever
// --scene asks for.
TEST_F(GameRun, AssetsWithoutTheLoadingOrGameSceneAreBroken) {
  struct Case {
    const char* removed;
    const char* args;
    const char* says;
  } cases[] = {
      {"Loading.json", "--scene empty",
       "the game's assets are broken: no scene called \"Loading\""},
      {"MainGame.json", "", "the game's assets are broken: no scene called \"MainGame\""},
  };
  for (const Case& c : cases) {
    fs::path assets = dir / "assets";
    fs::remove_all(assets);
    fs::copy(MD_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets / "scenes" / c.removed);
    EXPECT_EQ(Run(std::string("--no-render --frames 1 ") + c.args + " --data-dir " + DataDir(),
                  "METRO_DASH_ASSETS=" + assets.string()),
              1)
        << c.removed;
    EXPECT_NE(Output().find(c.says), std::string::npos) << Output();
  }
}

TEST_F(GameRun, AClipNoModelHasIsABadValue) {
  EXPECT_EQ(Run("--no-render --frames 1 --scene empty --clip noSuchClip --data-dir " + DataDir()),
            2);
  EXPECT_NE(Output().find("metro-dash: --clip: no animation clip called \"noSuchClip\""),
            std::string::npos)
      << Output();
  // A short name is one some model's clip set has, as the gallery plays it.
  EXPECT_EQ(Run("--no-render --frames 1 --scene empty --clip runNormal --data-dir " + DataDir()), 0)
      << Output();
}

}  // namespace
}  // namespace md::test
