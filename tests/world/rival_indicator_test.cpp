/*
 * Checks the indicator that names the next rival to overtake and the effect shown when that rival
 * is passed. The fixture builds a panel, a points text and an effect template and hangs them on
 * Modules and the track; the tests then fill the three parallel rival lists in Modules. A pass is
 * made by raising the player's score to the target and calling UpdateRivalIndicator, after which
 * the panel, the effects and the shortened lists are read back. The check on picture addresses is
 * tested apart, without the fixture.
 */
#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "tests/world/track_fixture.h"

namespace md::test {
namespace {

struct Rivals : TrackFixture {
  Rivals() {
    AddTemplate({"A", 10});
    BuildPool({{"A", "A", "A", "A"}});
    AddTrack({0});
    panel = Indicator("Panel");
    Modules::panelHighScoreNow = panel;
    GameObject* missing = engine.CreateObject("Missing");
    Modules::textHighScore = missing;
    missingText = missing->AddComponent<UiText>();
    track->effectAvatar = engine.CreateTemplateObject("EffectAvatar", nullptr);
    // These children carry the same names as the panel's, because EffectNames finds the text on
    // each effect by the name TextHighScore.
    engine.CreateTemplateObject("Avatar", track->effectAvatar.Get())->AddComponent<UiPicture>();
    engine.CreateTemplateObject("TextHighScore", track->effectAvatar.Get())->AddComponent<UiText>();
    effects = engine.CreateObject("Effects");
    track->containEffectAvatar = effects;
  }
  // Modules outlives each test, so its references to this engine's objects are cleared, and the
  // lists and the target get back the values kept in saved.
  ~Rivals() override {
    Modules::panelHighScoreNow = nullptr;
    Modules::textHighScore = nullptr;
    Modules::fbHighScore = saved.scores;
    Modules::fbNameEnemy = saved.names;
    Modules::fbAvatarEnemy = saved.avatars;
    Modules::totalScoreNow = saved.target;
  }
  GameObject* Indicator(const char* name) {
    GameObject* o = engine.CreateObject(name);
    engine.CreateObject("Avatar", o)->AddComponent<UiPicture>();
    engine.CreateObject("TextHighScore", o)->AddComponent<UiText>();
    return o;
  }
  std::string ShownName() const {
    return panel->FindChild("TextHighScore")->GetComponent<UiText>()->GetText();
  }
  // The effects shown so far, with the name each carries.
  std::vector<std::string> EffectNames() const {
    std::vector<std::string> names;
    for (GameObject* e : effects->Children())
      names.push_back(e->FindChild("TextHighScore")->GetComponent<UiText>()->GetText());
    return names;
  }
  // Reaches the current target, a frame apart from the previous pass.
  void PassTarget(float gapSeconds = 0.25f) {
    // The gap is cut to whole frames of 1/60 s and one is added: 0.25 s gives 15 + 1 = 16 frames,
    // 0.05 s gives 3 + 1 = 4.
    Frames(static_cast<int>(gapSeconds * 60) + 1);
    Modules::scorePlayer = Modules::totalScoreNow;
    track->UpdateRivalIndicator();
  }

  // Filled by its initialisers while the fixture is constructed, before a test body can change the
  // lists.
  struct {
    std::vector<float> scores = Modules::fbHighScore;
    std::vector<std::string> names = Modules::fbNameEnemy, avatars = Modules::fbAvatarEnemy;
    float target = Modules::totalScoreNow;
  } saved;
  GameObject* panel = nullptr;
  GameObject* effects = nullptr;
  UiText* missingText = nullptr;
};

TEST_F(Rivals, ShowsThePointsStillMissing) {
  Modules::totalScoreNow = 500;
  // 500 - 120.4 leaves 379.6, so cutting off the fraction would show 379 instead of 380.
  Modules::scorePlayer = 120.4f;
  track->UpdateRivalIndicator();
  EXPECT_EQ(missingText->GetText(), "380");
  EXPECT_TRUE(panel->ActiveSelf());
}

// Rivals are listed nearest last; the indicator walks toward the front and
// hides once the last is passed. No list read past what all three hold.
TEST_F(Rivals, WalksTheListsNearestFirstAndHidesAfterTheLast) {
  struct Case {
    const char* name;
    std::vector<float> scores;
    std::vector<std::string> names, avatars;
    std::vector<std::string> effects;  // names on the passed effects, in order
  };
  const std::string best = AllLanguages::playHighScore[static_cast<size_t>(Modules::indexLanguage)];
  const Case cases[] = {
      {"no rivals: the best score", {}, {}, {}, {best}},
      {"one rival", {300}, {"ana"}, {"Null"}, {"first"}},
      {"three rivals",
       {900, 600, 300},
       {"cy", "bo", "ana"},
       {"Null", "Null", "Null"},
       {"first", "BO", "CY"}},
      {"a name missing: two walked",
       {900, 600, 300},
       {"cy", "bo"},
       {"Null", "Null", "Null"},
       {"first", "CY"}},
      {"an address missing", {900, 600}, {"bo", "ana"}, {"Null"}, {"first"}},
  };
  for (const Case& c : cases) {
    // Effects can outlive the case that made them, and leftovers would be counted among the next
    // case's names.
    for (GameObject* e : effects->Children()) engine.Destroy(e);
    Frames(1);
    panel->SetActive(true);
    // Stands for the name of the nearest rival. With three rivals the first pass gives an effect
    // "first" and drops ana, the second gives BO and the third CY, then the panel hides.
    panel->FindChild("TextHighScore")->GetComponent<UiText>()->SetText("first");
    Modules::fbHighScore = c.scores;
    Modules::fbNameEnemy = c.names;
    Modules::fbAvatarEnemy = c.avatars;
    Modules::totalScoreNow = 100;
    // Three passes of 16 frames take 48, less than the second an effect lasts, so the first effect
    // is still there to be read. The bound of six ends the loop if the panel never hides.
    for (size_t i = 0; i < 6 && panel->ActiveSelf(); ++i) PassTarget();
    EXPECT_FALSE(panel->ActiveSelf()) << c.name;
    EXPECT_EQ(EffectNames(), c.effects) << c.name;
    EXPECT_TRUE(Modules::fbHighScore.empty() && Modules::fbNameEnemy.empty() &&
                Modules::fbAvatarEnemy.empty())
        << c.name;
  }
}

TEST_F(Rivals, TwoPassesWithinAFifthOfASecondShowOneEffectAndDropBoth) {
  Modules::fbHighScore = {900, 600, 300};
  Modules::fbNameEnemy = {"cy", "bo", "ana"};
  Modules::fbAvatarEnemy = {"Null", "Null", "Null"};
  Modules::totalScoreNow = 300;
  PassTarget();
  EXPECT_EQ(Modules::totalScoreNow, 600);
  EXPECT_EQ(ShownName(), "BO");
  // Only 4 frames after the first pass, so the rival at 600 is dropped and the target moves to
  // 900, but no second effect appears.
  PassTarget(0.05f);
  EXPECT_EQ(Modules::totalScoreNow, 900);
  EXPECT_EQ(EffectNames().size(), 1u);
  EXPECT_EQ(Modules::fbHighScore.size(), 1u);
  Frames(70);
  EXPECT_TRUE(EffectNames().empty()) << "an effect goes after a second";
}

TEST(RivalPictures, OnlyWebAddressesAreFetched) {
  // The scheme is matched whatever its case, and a scheme with nothing after it is refused. "Null"
  // is the entry the tests above use for a rival's picture, and it must not be fetched either.
  for (auto [url, ok] : {std::pair{"https://example.org/a.png", true},
                         {"HTTP://example.org/a.png", true},
                         {"http://", false},
                         {"file:///etc/passwd", false},
                         {"ftp://example.org/a.png", false},
                         {"Null", false},
                         {"", false}})
    EXPECT_EQ(IsWebAddress(url), ok) << url;
}

}  // namespace
}  // namespace md::test
