/*
 * Writes a small track as JSON text, adds it to the engine's asset library and compares the
 * verdict of CheckTrackContent with what the case expects. Segment() makes the templates, while
 * the scene lists of the case are spliced into the pool and the controller. No frame is run and no
 * road is laid, so a verdict rests on the authored data alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/world/track_fixture.h"
#include "world/track_content.h"
#include "world/world_types.h"

namespace md::test {
namespace {

// Content as the game authors it: segment templates, a pool on the loading
// screen and a track controller in the game scene; each case breaks one rule.
struct ContentCase {
  // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits or
  // underscores, as gtest demands.
  const char* name;
  std::string scenes;  // the pool's listSceneTerrain
  // JSON arrays of indexes into `scenes`, pasted as they are into the controller's fields.
  std::string normal, bonus;
  // Goes to segment A alone, which is code 0 of scene 0 in kGood; B to E always support the menu.
  bool menuAtCodeZero;
  bool displayWithoutRecord;
  const char* error;  // empty: the content is fine
};

void PrintTo(const ContentCase& c, std::ostream* os) {
  *os << c.name;
}

class TrackContentCheck : public ModulesFixture,
                          public ::testing::WithParamInterface<ContentCase> {};

// The code serves as both object name and codeTerrain, and is pasted unescaped. The child must be
// called "Displays" because containDisplays refers to it by that name.
std::string Segment(const std::string& code, bool menu, bool bareDisplay) {
  std::string display = bareDisplay
                            ? R"({"name": "Bare"})"
                            : R"({"name": "Coin", "components": [{"type": "ItemInformation"}]})";
  return R"({"name": ")" + code +
         R"(", "components": [{"type": "TerrainInformation", "codeTerrain": ")" + code +
         R"(", "lengthTerrain": 20, "supportMenu": )" + (menu ? "true" : "false") +
         R"(, "containDisplays": "Displays"}], "children": [{"name": "Displays", "children": [)" +
         display + "]}]}";
}

TEST_P(TrackContentCheck, NamesTheSceneThatBreaksLaying) {
  const ContentCase& c = GetParam();
  RegisterWorldTypes(engine.Types());
  std::string error;
  AssetLibrary& assets = engine.Assets();
  ASSERT_TRUE(assets.AddTemplate("track/A", Segment("A", c.menuAtCodeZero, false), &error))
      << error;
  // With displayWithoutRecord, C alone gets the bare display; each scene of kGood uses C, so the
  // fault lies on the road whichever scene is laid.
  for (const char* code : {"B", "C", "D", "E"})
    ASSERT_TRUE(assets.AddTemplate(std::string("track/") + code,
                                   Segment(code, true, c.displayWithoutRecord && *code == 'C'),
                                   &error))
        << error;
  std::string templates =
      R"([{"template": "track/A"}, {"template": "track/B"}, {"template": "track/C"},
                              {"template": "track/D"}, {"template": "track/E"}])";
  ASSERT_TRUE(assets.AddScene(
      "Loading",
      R"({"objects": [{"name": "PoolTerrains", "components": [{"type": "CreatePoolTerrains",
                                 "listTypeTerrain": )" +
          templates + R"(, "listSceneTerrain": )" + c.scenes + "}]}]}",
      &error))
      << error;
  ASSERT_TRUE(assets.AddScene(
      "MainGame",
      R"({"objects": [{"name": "MainCamera", "components": [{"type": "TerrainController",
                                 "listIndexScenesNormal": )" +
          c.normal + R"(, "listIndexScenesBonus": )" + c.bonus + "}]}]}",
      &error))
      << error;
  TrackContent content;
  bool ok = CheckTrackContent(assets, &content, &error);
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(ok) << error;
    EXPECT_TRUE(content.found);
  } else {
    EXPECT_FALSE(ok);
    // A substring match: the case gives the telling part of the message, and the whole message is
    // printed on a mismatch.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The lengths sit on the limits: four codes are enough for normal scenes 0 and 1, five for bonus
// scene 2. Listing scene 1 as a bonus scene therefore fails with its 4 codes.
const std::string kGood =
    R"([{"listTerrain": ["A", "B", "C", "D"]}, {"listTerrain": ["B", "C", "D", "E"]},
                              {"listTerrain": ["A", "B", "C", "D", "E"]}])";

// Positions count from 0, so "Q" in A, B, Q, D is code 2. Cases that bring their own two scenes
// leave the bonus list empty, since index 2 would then name no scene.
INSTANTIATE_TEST_SUITE_P(
    Track, TrackContentCheck,
    ::testing::Values(
        ContentCase{"Good", kGood, "[0, 1]", "[2]", true, false, ""},
        ContentCase{"OneNormalScene", kGood, "[0]", "[2]", true, false,
                    "at least two normal scenes"},
        ContentCase{"SceneZeroNotNormal", kGood, "[1, 2]", "[]", true, false,
                    "track scene 0 must be a normal"},
        ContentCase{"CodeZeroNotForTheMenu", kGood, "[0, 1]", "[2]", false, false,
                    "track scene 0: its code 0"},
        ContentCase{
            "UnknownCode",
            R"([{"listTerrain": ["A", "B", "Q", "D"]}, {"listTerrain": ["B", "C", "D", "E"]}])",
            "[0, 1]", "[]", true, false, "track scene 0: code 2 \"Q\" names no segment template"},
        ContentCase{"NormalSceneTooShort",
                    R"([{"listTerrain": ["A", "B", "C", "D"]}, {"listTerrain": ["B", "C", "D"]}])",
                    "[0, 1]", "[]", true, false, "track scene 1 has 3 codes"},
        ContentCase{"BonusSceneTooShort", kGood, "[0, 1]", "[1]", true, false,
                    "track scene 1 has 4 codes"},
        ContentCase{"SceneNotInThePool", kGood, "[0, 1]", "[5]", true, false,
                    "track scene 5 is listed"},
        ContentCase{"DisplayWithoutRecord", kGood, "[0, 1]", "[2]", true, true,
                    "display object \"Bare\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace md::test
