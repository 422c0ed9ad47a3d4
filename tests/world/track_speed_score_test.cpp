/*
 * Checks what the controller does on each frame besides laying: raising the speed, adding up
 * distance and score, and deciding whether the road moves at all. The tests set the shared record
 * by hand, run whole seconds or a few frames, and read back the record, the controller's counters
 * and a fake score text. ScoreDigits is tested alone, without an engine.
 */
#include <gtest/gtest.h>

#include "platform/engine/text_display.h"
#include "tests/world/track_fixture.h"

namespace md::test {
namespace {

// Takes the place of the score display. It is a Component so that it can sit on the HUD object,
// and a TextDisplay so that the score can be written to it.
class FakeText : public Component, public TextDisplay {
  MD_COMPONENT(FakeText)
 public:
  void SetText(std::string t) override {
    text = std::move(t);
    ++sets;
  }
  const std::string& GetText() const override { return text; }
  std::string text;
  // Counts calls, including those that set the same text again, which is how needless writes show
  // up.
  int sets = 0;
};

struct TrackSpeedScore : TrackFixture {
  TrackSpeedScore() {
    for (const char* code : {"A", "B", "C", "D", "E"}) AddTemplate({code, 10});
    // Scene 0 is listed twice as a normal scene below; scene 1, with its six codes, is the bonus
    // scene.
    BuildPool({{"A", "B", "C", "D", "E"}, {"A", "B", "C", "D", "E", "A"}});
    Modules::speedGame = 0.78f;
    AddTrack({0, 0}, {1}, 10);
    track->ResetTerrain();
    GameObject* hud = engine.CreateObject("TextScorePlay");
    text = hud->AddComponent<FakeText>();
    Modules::textScorePlay = hud;
  }
  void Seconds(int s) { Frames(60 * s); }
  FakeText* text = nullptr;
};

// Ten seconds of play hold three steps: 0.78 + 3 x 0.001 = 0.783. The maximum is then put one step
// higher, and 30 seconds, enough for ten steps, must end there.
TEST_F(TrackSpeedScore, TheSpeedRampsOnlyInPlayAndStopsAtTheMaximum) {
  Seconds(10);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f) << "the menu keeps its speed";
  Modules::statusGame = StatusGame::play;
  Seconds(10);
  EXPECT_NEAR(Modules::speedGame, 0.783f, 1e-5f) << "0.001 every 3 s";
  Modules::statusGame = StatusGame::over;
  Seconds(9);
  EXPECT_NEAR(Modules::speedGame, 0.783f, 1e-5f);
  Modules::statusGame = StatusGame::play;
  Modules::maxSpeedGame = 0.784f;
  Seconds(30);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.784f) << "held at the maximum";
  EXPECT_FALSE(track->IsCallPending("UpdateSpeedMap")) << "the ramp has ended";
  EXPECT_NEAR(track->topSpeedGame, 0.784f, 0.0011f) << "the ramp may pass the maximum by one step";
}

TEST_F(TrackSpeedScore, TheScoreGrowsWithTheDistanceTimesTheMultiplier) {
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1;
  // Stops the ramp from adding anything, so the speed stays 1 and 2 seconds scroll 20 units.
  track->stepSpeedMove = 0;
  for (int multiplier : {1, 3}) {
    Modules::scorePlayer = 0;
    Modules::xPointPlayer = multiplier;
    // The distance is not cleared between the passes, so each one measures from its own start. The
    // score is cleared, and the second pass ends at 20 x 3 = 60.
    float distance = track->distanceRun;
    Seconds(2);
    float scrolled = track->distanceRun - distance;
    EXPECT_NEAR(scrolled, 10 * 2, 1e-2f) << "numEditSpeed x speed x seconds";
    EXPECT_NEAR(Modules::scorePlayer, scrolled * multiplier, 1e-2f);
  }
  EXPECT_EQ(text->text, "0000060");
  // The two passes run 240 frames but show about 80 different numbers, so writing on each frame
  // would break this limit.
  EXPECT_LE(text->sets, 120) << "the text changes only when the shown number does";
}

TEST_F(TrackSpeedScore, TheTutorialAndTheReverseStageScoreNothing) {
  Modules::statusGame = StatusGame::play;
  Modules::gameGuide = "YES";
  Seconds(2);
  EXPECT_EQ(Modules::scorePlayer, 0);
  EXPECT_GT(track->distanceRun, 0) << "the track still runs";
  Modules::gameGuide = "NO";
  Modules::statusGame = StatusGame::bonusEffect;
  track->SetBonusScene();
  float run = track->distanceRun;
  Seconds(2);
  // The bonus speed starts to climb after about 1.5 s, so 2 seconds move the road a little without
  // reaching the turn. Had it turned, the two checks below would no longer be about the reverse
  // stage.
  ASSERT_EQ(track->runFront, -1) << "still laid backwards";
  EXPECT_EQ(Modules::scorePlayer, 0);
  EXPECT_EQ(track->distanceRun, run) << "the reverse stage is no distance run";
}

// The bonus status moves the road here because this test sets no backdrop. The over status is not
// in the table, as a crash moves the road in its own way.
TEST_F(TrackSpeedScore, TheTrackMovesOnlyInPlayAndOnTheBonusRoad) {
  struct Case {
    StatusGame status;
    bool moves;
  };
  for (Case c : {Case{StatusGame::menu, false},
                 {StatusGame::start, false},
                 {StatusGame::play, true},
                 {StatusGame::pause, false},
                 {StatusGame::flyScene, false},
                 {StatusGame::bonusEffect, true},
                 {StatusGame::stop, false}}) {
    Modules::statusGame = c.status;
    float z = track->listShowTerrain[0].Get()->GetTransform().Position().z;
    Frames(2);
    EXPECT_EQ(track->listShowTerrain[0].Get()->GetTransform().Position().z != z, c.moves)
        << "status " << static_cast<int>(c.status);
  }
}

// The road is held while the backdrop is active and runAffterDownBonus is false; changing either
// one releases it. SetBonusScene is not called, so the road runs forward and distanceRun can show
// the movement.
TEST_F(TrackSpeedScore, TheBonusBackdropHoldsTheTrackUntilTheDropIsOver) {
  GameObject* backdrop = engine.CreateObject("PanelBGEffectBonus");
  Modules::panelBGEffectBonus = backdrop;
  Modules::runAffterDownBonus = false;
  Modules::statusGame = StatusGame::bonusEffect;
  Frames(5);
  EXPECT_EQ(track->distanceRun, 0);
  Modules::runAffterDownBonus = true;
  Frames(5);
  EXPECT_GT(track->distanceRun, 0);
  float run = track->distanceRun;
  Modules::runAffterDownBonus = false;
  backdrop->SetActive(false);
  Frames(5);
  EXPECT_GT(track->distanceRun, run) << "without the backdrop shown nothing holds the track";
}

// Scores round to the nearest whole number, 9.4 to 9 and 9.6 to 10, before zeros fill them up to
// seven digits. An eighth digit is kept, not cut off.
TEST(ScoreDigits, SevenDigitsOrAllOfThem) {
  struct Case {
    double score;
    const char* shown;
  };
  for (Case c : {Case{0, "0000000"},
                 {9, "0000009"},
                 {9.4, "0000009"},
                 {9.6, "0000010"},
                 {1234567, "1234567"},
                 {12345678, "12345678"}})
    EXPECT_EQ(ScoreDigits(c.score), c.shown) << c.score;
}

}  // namespace
}  // namespace md::test
