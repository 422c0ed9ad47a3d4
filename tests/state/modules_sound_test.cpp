#include "tests/support/modules_fixture.h"

namespace md::test {
namespace {

struct SoundTest : ModulesFixture {
  SoundTest() {
    Modules::volumeAction = 1;
    Modules::volumeBackground = 1;
    Modules::pitchCoin = 0.95f;
    Modules::oldTime = 0;
    Modules::oldTimePlayCoin = -1;  // as if the last coin sound was long ago
  }
  // Runs frames until game time reaches `seconds`.
  void RunTo(double seconds) {
    while (engine.GetClock().Time() + 1e-9 < seconds) engine.RunFrame(100);
  }
};

TEST_F(SoundTest, CoinPitchRisesThroughAStreakAndRestartsAfterAPause) {
  AddPlayers(4);
  AudioClipRef coin = Clip("coin", 0.05f);
  struct Step {
    double time;
    bool plays;
    float pitch;
  };
  // Coins every 0.2 s climb by 0.04 to the cap; one 0.05 s after another is
  // silent; half a second of quiet starts again at the bottom.
  const Step steps[] = {
      {1.0, true, 0.75f},  {1.2, true, 0.79f},  {1.4, true, 0.83f}, {1.6, true, 0.87f},
      {1.8, true, 0.91f},  {2.0, true, 0.95f},  {2.2, true, 0.95f}, {2.25, false, 0},
      {2.4, true, 0.95f},  {2.9, true, 0.75f},  {3.1, true, 0.79f},
  };
  for (const Step& s : steps) {
    RunTo(s.time);
    audio.ClearPlays();
    Modules::PlayAudioClipFree(coin, true);
    ASSERT_EQ(audio.Plays().size(), s.plays ? 1u : 0u) << "at " << s.time;
    if (s.plays) {
      EXPECT_NEAR(audio.Plays()[0].pitch, s.pitch, 1e-4) << "at " << s.time;
    }
  }
}

TEST_F(SoundTest, BusyPlayersAndMutedSoundsDropTheSoundWithoutTouchingTheStreak) {
  AddPlayers(2);
  AudioClipRef longClip = Clip("music", 10);
  Modules::PlayAudioClipFree(longClip, false);
  Modules::PlayAudioClipFree(longClip, false);
  EXPECT_EQ(audio.Plays().size(), 2u);
  Modules::PlayAudioClipFree(longClip, false);
  EXPECT_EQ(audio.Plays().size(), 2u) << "all players busy: dropped";
  EXPECT_EQ(audio.Plays()[0].pitch, 1.0f);

  Modules::volumeAction = 0;
  RunTo(1);
  Modules::PlayAudioClipFree(Clip("coin", 0.05f), true);
  EXPECT_EQ(Modules::oldTime, 0.0f) << "muted: the streak does not advance";
  Modules::PlayAudioClipFree(nullptr, false);  // a missing clip plays nothing
  EXPECT_EQ(audio.Plays().size(), 2u);
}

TEST_F(SoundTest, FirstIdlePlayerIsUsedOnceTheOthersFinish) {
  AddPlayers(2);
  Modules::PlayAudioClipFree(Clip("long", 1), false);
  Modules::PlayAudioClipFree(Clip("short", 0.1f), false);
  RunTo(0.5);  // the short one has ended, the long one plays on
  Modules::PlayAudioClipFree(Clip("third", 0.1f), false);
  ASSERT_EQ(audio.Plays().size(), 3u);
  EXPECT_EQ(Modules::audioSource[1]->clip->name, "third");
}

TEST_F(SoundTest, MusicLoopsOnTheObjectAtTheMusicVolume) {
  GameObject* page = engine.CreateObject("page");
  Modules::volumeBackground = 0;
  Modules::PlayAudioClipLoop(Clip("menu", 2), page);
  SoundPlayer* player = page->GetComponent<SoundPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->loop);
  EXPECT_EQ(player->volume, 0.0f);
  Modules::PlayAudioClipLoop(Clip("bonus", 2), page);
  std::vector<SoundPlayer*> players;
  page->GetComponents(players);
  EXPECT_EQ(players.size(), 1u) << "the object's player is reused";
  EXPECT_EQ(players[0]->clip->name, "bonus");
  EXPECT_TRUE(players[0]->IsPlaying());
}

}  // namespace
}  // namespace md::test
