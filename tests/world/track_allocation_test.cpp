// Once every pooled copy has been laid once, a track frame at top speed that
// only scrolls allocates nothing: moving the segments, the speed ramp's
// delayed call and the score text reuse their storage. Frames that lay a
// segment or re-arm its objects switch objects on and off, and the engine's
// activation gathers the changed objects in a list of its own each time, so
// those frames are counted apart.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/text_display.h"
#include "tests/support/counting_allocator.h"
#include "tests/world/authored_track.h"
#include "tests/world/track_fixture.h"

namespace md::test {
namespace {

class ScoreText : public Component, public TextDisplay {
  MD_COMPONENT(ScoreText)
 public:
  void SetText(std::string t) override { text = std::move(t); }
  const std::string& GetText() const override { return text; }
  std::string text;
};

TEST(TrackAllocation, ScrollingFramesAtTopSpeedAllocateNothing) {
  SetLogLevel(LogLevel::kError);
  TrackRecordGuard guard;
  AuthoredTrack game;
  Modules::engine = &game.engine;
  Modules::gameGuide = "NO";
  std::string error;
  ASSERT_TRUE(game.Load(&error)) << error;
  game.BuildPoolAndOpenGame();
  GameObject* hud = game.engine.CreateObject("TextScorePlay");
  hud->AddComponent<ScoreText>();
  Modules::textScorePlay = hud;
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = Modules::maxSpeedGame;
  Modules::scorePlayer = 1000000;  // seven digits and more, as long runs show

  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) game.engine.RunFrame(TrackFixture::kFrameTicks);
  };
  frames(60 * 60);  // more than a lap of the scene
  int laid = game.track->segmentsLaid;
  int scrollFrames = 0;
  long scrollAllocations = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    bool switching = false;
    for (const ObjectRef& ref : game.track->listShowTerrain)
      switching |= ref.Get()->GetComponent<TerrainInformation>()->startReset;
    int laidBefore = game.track->segmentsLaid;
    long before = gAllocations.load();
    game.engine.RunFrame(TrackFixture::kFrameTicks);
    if (switching || game.track->segmentsLaid != laidBefore) continue;
    ++scrollFrames;
    scrollAllocations += gAllocations.load() - before;
  }
  EXPECT_GT(game.track->segmentsLaid - laid, 10);
  EXPECT_GT(scrollFrames, 60 * 20);
  EXPECT_EQ(scrollAllocations, 0);
  Modules::engine = nullptr;
}

}  // namespace
}  // namespace md::test
