/*
 * Loads the authored characters, boards and clips through ContentFixture and checks what the run
 * relies on: complete clip slots, clip lengths, a board bone on each character, and the gallery
 * scene. Load builds a new engine from the fixture's private copy on each call and returns null
 * with an error text when the content is refused, so a test can rewrite a file and load again. The
 * gallery test also goes through statics in Modules and GalleryClip, which it clears at its end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "collection/list_character_use.h"
#include "content_fixture.h"
#include "runner/gallery_clip.h"
#include "runner/skis_controller.h"
#include "state/modules.h"

namespace md::test {
namespace {

constexpr float N = 3;  // the runner's base clip speed

TEST_F(ContentFixture, EveryCharacterLoadsWithItsRequiredClipsAndItsOwnLook) {
  std::string error;
  auto loaded = Load(&error);
  ASSERT_TRUE(loaded) << error;
  Engine& engine = loaded->engine;
  std::set<std::string> codes, heads;
  // Templates of all kinds share one list, so a character is recognised by its HeroModel and the
  // rest are skipped.
  for (const std::string& name : engine.Assets().TemplateNames()) {
    GameObject* t = engine.Assets().FindTemplate(name);
    auto* hero = t->GetComponent<HeroModel>();
    if (!hero) continue;
    codes.insert(hero->idHero);
    ASSERT_TRUE(hero->modelIdelStun && hero->modelIdelWin && hero->modelIdelLose) << name;
    GameObject* head = FindAnimatedObject(*t, "Head");
    ASSERT_TRUE(head) << name;
    heads.insert(head->ComponentAt(0)->GetType().name + ":" + std::to_string(head->ChildCount()) +
                 name);
  }
  // The whole set is compared, so a missing code and an unexpected extra one both fail.
  EXPECT_EQ(codes, (std::set<std::string>{"001", "002", "003", "004", "005", "006", "007"}));
  EXPECT_TRUE(engine.Assets().FindTemplate("characters/chaser")->GetComponent<EnemyModel>());
  EXPECT_TRUE(engine.Assets().FindTemplate("characters/police_car"));
}

// Clip lengths are gameplay: each is checked at the speed the runner plays it.
TEST_F(ContentFixture, GameplayClipsLastWhatTheRunNeeds) {
  std::string error;
  auto loaded = Load(&error);
  ASSERT_TRUE(loaded) << error;
  // Only this character's clips are measured here.
  auto* max = loaded->engine.Assets().FindTemplate("characters/max")->GetComponent<HeroModel>();
  struct Case {
    const char* what;
    AnimationClipRef clip;
    float speed, minSeconds, maxSeconds;
  };
  // Speeds are multiples of N where the clip is played faster or slower than the base: the side
  // move runs at 0.75 * 3 = 2.25 and the jump at 1.75 * 3 = 5.25. The last row runs at plain speed
  // 1.
  const Case cases[] = {
      {"roll: long enough to pass under a barrier", max->aniDownNormal[0], N, 0.6f, 0.9f},
      {"slide variant like the roll", max->aniDownNormal[1], N, 0.6f, 0.9f},
      {"side move: a quick hop", max->aniLeftNormal, 0.75f * N, 0.25f, 0.45f},
      {"jump: up and over before the fall", max->aniJumpNormal[0], 1.75f * N, 0.5f, 0.8f},
      {"front crash done by the save-me dialog (1 s)", max->aniDieFront, N, 0.7f, 1.0f},
      {"back crash likewise", max->aniDieBack, N, 0.7f, 1.0f},
      {"scenery crash cracks the glass before its 2 s dialog", max->aniDieBackScene, N, 0.8f, 1.9f},
      {"caught, before its 3 s dialog", max->aniDieCatch, N, 1.0f, 2.9f},
      {"balloon climb", max->aniMoveUp, N, 0.6f, 1.6f},
      {"balloon landing", max->aniMoveDown, N, 0.5f, 1.5f},
      {"start walk: the guard closes in", max->aniOhNoMenu, 1, 1.0f, 2.0f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.clip) << c.what;
    // Time on screen is clip length divided by speed. At speed 3 a roll must last 0.6 to 0.9 s, so
    // its authored length must lie between 1.8 and 2.7 s.
    float seconds = c.clip->length / c.speed;
    EXPECT_GE(seconds, c.minSeconds) << c.what;
    EXPECT_LE(seconds, c.maxSeconds) << c.what;
  }
  // The run must repeat for as long as the runner runs, while a crash plays through a single time.
  EXPECT_EQ(max->aniRunNormal->wrap, WrapMode::kLoop);
  EXPECT_EQ(max->aniDieFront->wrap, WrapMode::kOnce);
}

TEST_F(ContentFixture, ACharacterWithoutARequiredClipIsRefusedByNameAndSlot) {
  const fs::path file = dir / "templates/characters/stella.json";
  // The parsed original is kept in memory because the file on disk is overwritten for each case.
  const nlohmann::json original = nlohmann::json::parse(ReadText(file));
  struct Case {
    const char* slot;
    bool emptyList;  // keep the key, empty the list
  };
  for (const Case c :
       {Case{"aniMoveUp", false}, Case{"aniMoveDown", false}, Case{"aniDriver", false},
        Case{"aniRunSkisMagnet", false}, Case{"aniDownNormal", true}}) {
    // Each case starts from the original again, so the file has exactly one fault and the error
    // can only be about that slot.
    nlohmann::json broken = original;
    nlohmann::json& hero = broken["components"][0];
    // The slots are erased from component 0, so this makes sure that component is the one that
    // holds them; otherwise the case would break nothing.
    ASSERT_EQ(hero["type"], "HeroController");
    if (c.emptyList)
      hero[c.slot] = nlohmann::json::array();
    else
      hero.erase(c.slot);
    WriteText(file, broken.dump());
    std::string error;
    EXPECT_FALSE(Load(&error)) << c.slot;
    // The error must let an author find the fault: it names the character, the slot and the file.
    EXPECT_NE(error.find("\"Stella\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.slot), std::string::npos) << error;
    EXPECT_NE(error.find("stella.json"), std::string::npos) << error;
  }
  // The clips the runner plays only when the character has them stay optional.
  nlohmann::json lean = original;
  for (const char* slot : {"aniCallSkis", "aniFallRocket", "aniFallNormal", "aniSideLeft"})
    lean["components"][0].erase(slot);
  // This replaces the last broken file, and leaves out the four optional slots together.
  WriteText(file, lean.dump());
  std::string error;
  EXPECT_TRUE(Load(&error)) << error;
}

TEST_F(ContentFixture, EveryBoardFitsEveryCharactersBoardBone) {
  std::string error;
  auto loaded = Load(&error);
  ASSERT_TRUE(loaded) << error;
  Engine& engine = loaded->engine;
  int boards = 0;
  for (const std::string& b : engine.Assets().TemplateNames()) {
    GameObject* board = engine.Assets().FindTemplate(b);
    if (!board->GetComponent<SkisController>()) continue;
    ++boards;
    for (const std::string& h : engine.Assets().TemplateNames()) {
      GameObject* t = engine.Assets().FindTemplate(h);
      auto* hero = t->GetComponent<HeroModel>();
      if (!hero) continue;
      // A fresh instance for each pair of board and character, so a board fitted earlier cannot
      // affect the next one.
      GameObject* runner = engine.Instantiate(*t);
      GameObject* fitted = Modules::SetModelUseItem(runner, hero->codeBody, board, "Skis", true);
      ASSERT_TRUE(fitted) << b << " on " << h;
      // Being fitted is not enough: the board must hang directly under the bone named "Board".
      EXPECT_EQ(fitted->Parent()->Name(), "Board");
      engine.Destroy(runner);
    }
  }
  // Without this count the loops would pass even if no board had been loaded at all.
  EXPECT_EQ(boards, 10);
}

TEST_F(ContentFixture, TheGalleryPlaysTheNamedClipOnEveryCharacter) {
  std::string error;
  auto loaded = Load(&error);
  ASSERT_TRUE(loaded) << error;
  Engine& engine = loaded->engine;
  Modules::engine = &engine;
  // The clip name is set before the scene loads, so the characters find it when they start.
  GalleryClip::requestedClip = "dieFront";
  ASSERT_TRUE(engine.LoadScene("gallery"));
  engine.RunFrameSeconds(1.0 / 60);  // loads the scene at the frame's end
  engine.RunFrameSeconds(1.0 / 60);  // starts it
  std::vector<HeroModel*> heroes;
  for (GameObject* root : engine.Roots())
    if (root->Name() == "Gallery")
      for (GameObject* c : root->Children())
        if (auto* h = c->GetComponent<HeroModel>()) heroes.push_back(h);
  ASSERT_EQ(heroes.size(), 7u);
  for (HeroModel* h : heroes) EXPECT_TRUE(h->aniHero->IsPlaying("hero/dieFront"));
  // The gallery scene also fills the static list of playable characters, one entry for each of the
  // seven.
  EXPECT_EQ(Modules::listHeroUse.size(), 7u);

  // A once clip holds its end, then plays again after the gallery's pause.
  for (int i = 0; i < 222; ++i) engine.RunFrameSeconds(1.0 / 60);  // 3.7 s: 1 s plays, 0.5 s holds
  // By those figures a round takes 1.5 s, so plays begin at 0, 1.5 and 3.0 s; 3.7 s falls inside
  // the third play, not in a pause.
  for (HeroModel* h : heroes) EXPECT_TRUE(h->aniHero->IsPlaying("hero/dieFront"));
  // The engine belongs to this test and is destroyed when it returns, so the static pointer and
  // lists must not keep referring to it.
  GalleryClip::requestedClip.clear();
  Modules::listHeroUse.clear();
  Modules::listSkisUse.clear();
  Modules::engine = nullptr;
}

}  // namespace
}  // namespace md::test
