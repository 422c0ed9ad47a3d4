#include <gtest/gtest.h>

#include <vector>

#include "platform/adverts/adverts.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"

namespace md::test {
namespace {

struct Adverts : ::testing::Test {
  Adverts() {
    SetLogLevel(LogLevel::kError);
    engine.AddSystem(&input);
    engine.AddSystem(&ads);
    ads.SetInput(&input);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrameSeconds(1.0 / 60);
  }
  std::function<void(bool)> Record() {
    return [this](bool done) { outcomes.push_back(done); };
  }
  Engine engine;
  Input input;
  StandInAdverts ads;
  std::vector<bool> outcomes;
};

TEST_F(Adverts, OnlyACountdownThatRunsOutCompletesEvenWithTheGamePaused) {
  engine.GetClock().SetTimeScale(0);
  ads.ShowRewardedVideo("test", Record());
  Frames(1);
  EXPECT_TRUE(ads.Showing());
  EXPECT_NE(engine.Find("StandInAdvert"), nullptr);
  // With the first frame this makes 241 frames, just over 4 s; the 70 below bring it to 311, about
  // 5.2 s, so the countdown ends in between.
  Frames(60 * 4);
  EXPECT_TRUE(outcomes.empty());
  Frames(70);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(ads.Showing());
  Frames(1);
  EXPECT_EQ(engine.Find("StandInAdvert"), nullptr);
}

TEST_F(Adverts, SkipOrTheBackKeyEndsItNotCompletedAndTheKeyIsTaken) {
  ads.ShowRewardedVideo("skip", Record());
  Frames(10);
  ads.Skip();
  Frames(2);
  ads.ShowRewardedVideo("back", Record());
  Frames(10);
  input.FeedKey(InputKey::kBack, true);
  Frames(1);
  EXPECT_FALSE(input.GetKeyDown(InputKey::kBack));  // consumed: the page beneath sees none
  Frames(1);
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
}

TEST_F(Adverts, ARequestWhileOneShowsGetsNotCompletedAndTheFirstPlaysOn) {
  ads.ShowRewardedVideo("first", Record());
  Frames(5);
  ads.ShowRewardedVideo("second", Record());
  Frames(2);
  // The refusal arrives first, although its request came second.
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(ads.Showing());
  Frames(60 * 6);
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace md::test
