// The runner's scripted sequences: the balloon flight (take-off from a jetpack,
// the climb that lays one scene and falls at once, the landing and the
// balloon left behind, a crash on landing) and the bonus road (the launch
// behind the cover, the drop onto the road, the box's rewards, its end).
#include <gtest/gtest.h>

#include <array>

#include "runner/item_information.h"
#include "runner/track_scenes.h"
#include "tests/runner/hero_fixture.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// The track and the fog as the sequences see them, counting what is asked.
struct FakeTrack : Component, TrackScenes, HeightFog {
  // One component stands in for both the track and the fog, so a single object in the scene
  // answers the runner through either interface.
  MD_COMPONENT(FakeTrack)
 public:
  static void Describe(TypeBuilder<FakeTrack>&) {}
  void SetNewScene(int indexScene) override {
    ++newScenes;
    lastScene = indexScene;
  }
  void SetBonusScene() override { ++bonusScenes; }
  void SetFogFollow(bool on) override { fogOn = on; }
  // lastScene starts at 0, so the -1 the tests look for can only have come from a call.
  int newScenes = 0, lastScene = 0, bonusScenes = 0;
  bool fogOn = false;
};

// The initializers copy the static values when the record is made and the destructor writes them
// back, so a sequence that changes the stock or the bonus flags leaves nothing for the next test.
struct SavedSequenceRecord {
  bool startBonusRoad = Modules::startBonusRoad, runAffterDownBonus = Modules::runAffterDownBonus;
  int totalKey = Modules::totalKey, totalSkis = Modules::totalSkis,
      totalHeadStart = Modules::totalHeadStart, totalScoreBooster = Modules::totalScoreBooster;
  ~SavedSequenceRecord() {
    Modules::startBonusRoad = startBonusRoad;
    Modules::runAffterDownBonus = runAffterDownBonus;
    Modules::totalKey = totalKey;
    Modules::totalSkis = totalSkis;
    Modules::totalHeadStart = totalHeadStart;
    Modules::totalScoreBooster = totalScoreBooster;
    // Cleared rather than restored: the cover is an object of this test's engine and must not be
    // reached after it.
    Modules::panelBGEffectBonus = nullptr;
  }
};

struct HeroSequences : HeroTest {
  HeroSequences() {
    // The type belongs to this test, so it is registered before the first AddComponent that uses
    // it.
    engine.Types().Register<FakeTrack>();
    saves.Launch();
    track = engine.CreateObject("Track")->AddComponent<FakeTrack>();
    cover = engine.CreateObject("Cover");
    // Starts hidden, so a cover found active was shown by the sequence.
    cover->SetActive(false);
    Modules::panelBGEffectBonus = cover;
    // The clips played once come to an end, from which a sequence can go on; balloonDriver and
    // idle loop until another clip replaces them.
    hero->aniMoveUp = MakeClip("balloonUp", 0.5f, WrapMode::kOnce);
    hero->aniDriver = MakeClip("balloonDriver", 1, WrapMode::kLoop);
    hero->aniMoveDown = MakeClip("balloonDown", 0.5f, WrapMode::kOnce);
    hero->aniRunBonus = MakeClip("runBonus", 0.5f, WrapMode::kOnce);
    hero->aniFallNormal = MakeClip("fall", 0.5f, WrapMode::kOnce);
    hero->aniDieBack = MakeClip("dieBack", 1, WrapMode::kOnce);
    hero->aniIdleMenu = MakeClip("idle", 1, WrapMode::kLoop);
    // The climb test takes its expected time from these two numbers, so changing either one
    // changes its three seconds.
    hero->balloonHeight = 30;
    hero->speedBalloonFly = 5;
    hero->jumpBonusHeight = 10;
    hero->speedJumpBonus = 6;
  }
  struct Saves : SaveFixture {
    void TestBody() override {}
  };

  // A balloon pick-up at the runner's feet, `ahead` in front.
  GameObject* BalloonItem(float ahead = 0) {
    // The crash test looks for children of the runner with this name, so the two must stay the
    // same.
    GameObject* o = engine.CreateObject("Balloon");
    o->GetTransform().SetPosition({0, 2.2f, ahead});
    auto* c = o->AddComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = {1.6f, 1.6f, 1.6f};
    engine.CreateObject("Mesh", o);
    o->AddComponent<ItemInformation>()->typeItem = TypeItems::balloon;
    return o;
  }
  // Asked afresh each time instead of being kept: it turns null when the balloon is gone, which is
  // how the tests see the removal.
  GameObject* Carried() { return hero->myHotAirBalloon.Get(); }

  // Declared before saves, and the order matters: it copies the values before the launch in the
  // constructor can change them, and as it is destroyed after saves, its restore comes last.
  SavedSequenceRecord savedSequence;
  Saves saves;
  FakeTrack* track = nullptr;
  GameObject* cover = nullptr;
};

TEST_F(HeroSequences, ABalloonTakenInAJetpackFlightDropsItAndGivesTheBoardBackAfter) {
  // The board is set up by hand, as object, flag and style, so no stock is needed. The jetpack
  // then hides the object but leaves the board in use.
  GameObject* board = engine.CreateObject("Skis", runner);
  Modules::useSkis = true;
  hero->typeAniRun = TypeAniRun::runSkis;
  hero->RunFunctionItem(TypeItems::jetpack, 0, false);
  Frames(20);
  ASSERT_TRUE(Modules::useRocket);
  ASSERT_FALSE(board->ActiveSelf()) << "the jetpack hides the board";

  GameObject* item = BalloonItem(3);
  // Called directly, without the trigger. The pick-up on the road is switched off and the runner
  // carries a separate copy, whose collider is off so that it cannot touch other items on the way.
  hero->TakeBalloon(*item);
  EXPECT_FALSE(item->ActiveSelf());
  ASSERT_NE(Carried(), nullptr);
  EXPECT_EQ(Carried()->Parent(), runner);
  EXPECT_FALSE(Carried()->GetComponent<BoxCollider>()->Enabled()) << "the copy collects nothing";
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  // Two values are at work here: mesAniRunNow is the clip now playing, typeAniRun the style to run
  // in afterwards. The balloon changes the first and leaves the second.
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis) << "the board's style waits for the landing";

  // The limit is 900 frames, 15 seconds, for the climb, the fall and the landing together.
  Until([&] { return Modules::statusGame == StatusGame::play; }, 900);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_TRUE(board->ActiveSelf()) << "back with the run clip";
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runSkis);
}

TEST_F(HeroSequences, APowerUpEndingDuringTheFlightLeavesTheBalloonsClipsToLeadIt) {
  Modules::useMagnet = true;
  hero->typeAniRun = TypeAniRun::runMagnet;
  hero->TakeBalloon(*BalloonItem());
  ASSERT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  // The end of a power-up normally brings in another run clip. Here it may change only typeAniRun:
  // a run clip in place of balloonUp would cut the climb-in short, and the climb that follows it
  // would not start.
  hero->RemoveMagnetItem(true);  // the magnet's time runs out in the climb-in
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal) << "the new style is kept for later";
  Until([&] { return hero->mesFlyBalloon; });
  ASSERT_TRUE(hero->mesFlyBalloon) << "the climb still starts";
  Until([&] { return Modules::statusGame == StatusGame::play; }, 900);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(hero->counters.balloonFlights, 1);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
}

TEST_F(HeroSequences, TheClimbLaysOneSceneAndFallsOnTheFrameItReachesTheTop) {
  hero->TakeBalloon(*BalloonItem());
  Until([&] { return hero->mesFlyBalloon; });
  ASSERT_TRUE(hero->mesFlyBalloon);
  EXPECT_TRUE(track->fogOn);
  // Kinematic on the way up, because the climb is led by the script; it is switched off again
  // below, so that gravity can take the runner down.
  EXPECT_TRUE(body->isKinematic);
  const int frames = Until([&] { return Pos().y >= hero->balloonHeight; }, 900);
  // 30 units at 2 x 5 a second from about the road: three seconds.
  EXPECT_NEAR(frames / 60.0, 3, 0.3);
  // Exactly the height and not a little above: the last step ends on the top. The fall has to
  // begin on that same frame, as Until has run nothing further.
  EXPECT_FLOAT_EQ(Pos().y, hero->balloonHeight);
  EXPECT_FALSE(hero->mesFlyBalloon) << "no hover at the top";
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(track->newScenes, 1);
  EXPECT_EQ(track->lastScene, -1);
  // A few frames into the fall the count is looked at again, since a climb that kept asking at the
  // top would lay further scenes.
  Frames(5);
  EXPECT_LT(Pos().y, hero->balloonHeight);
  EXPECT_EQ(track->newScenes, 1);
}

TEST_F(HeroSequences, TheLandingLeavesTheBalloonBehindForThreeSecondsThenPlayResumes) {
  hero->TakeBalloon(*BalloonItem());
  // balloonDown starts at the landing, so the fog, the flight count and the balloon's new parent
  // are checked before play resumes.
  Until([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 900);
  ASSERT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDown);
  EXPECT_FALSE(track->fogOn);
  EXPECT_EQ(hero->counters.balloonFlights, 1);
  ASSERT_NE(Carried(), nullptr);
  EXPECT_NE(Carried()->Parent(), runner) << "left on the road";
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  Until([&] { return Modules::statusGame == StatusGame::play; });
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  // 150 frames are 2.5 seconds after play resumes and 40 more make nearly 3.2, so the two looks
  // lie on either side of the balloon's removal.
  Frames(150);
  EXPECT_NE(Carried(), nullptr);
  Frames(40);
  EXPECT_EQ(Carried(), nullptr) << "gone 3 s after the landing";
  const float x = Pos().x;
  hero->MoveRight(false);
  Frames(20);
  EXPECT_GT(Pos().x, x) << "the lanes move again";
}

TEST_F(HeroSequences, ACrashOnLandingClearsTheFogAndTheBalloonForTheRevive) {
  hero->TakeBalloon(*BalloonItem());
  Until([&] { return hero->mesFlyBalloon; });
  ASSERT_TRUE(track->fogOn);
  // The crash is made during the climb, with the fog on and mesFlyBalloon set, so it has the most
  // to clear up.
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_FALSE(track->fogOn);
  EXPECT_EQ(Carried(), nullptr);
  // One frame lets the destroyed copy leave the runner's list of children before they are counted.
  Frames(1);
  int balloons = 0;
  for (GameObject* child : runner->Children()) balloons += child->Name() == "Balloon";
  EXPECT_EQ(balloons, 0);
  Modules::statusGame = StatusGame::play;
  hero->ReStart();
  // A climb that had survived the crash would rise 10 units in this second, at 2 x 5 a second, so
  // a height below 1 shows that it was stopped.
  Frames(60);
  EXPECT_FALSE(hero->mesFlyBalloon);
  EXPECT_LT(Pos().y, 1) << "on the road, not climbing";
}

TEST_F(HeroSequences, TheBonusRoadLaunchesHidesWaitsAndDropsTheRunnerOntoIt) {
  Modules::useMagnet = Modules::usePower = true;
  // Taken at x 5, yet the runner must wait at x 0: the bonus road begins in the middle.
  hero->RunFunctionItem(TypeItems::roadBonus, 5, false);
  EXPECT_TRUE(Modules::useBonus);
  EXPECT_FALSE(Modules::useMagnet || Modules::usePower) << "every power-up is dropped";
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
  EXPECT_TRUE(cover->ActiveSelf());
  Until([&] { return hero->hideMeshBonus; });
  ASSERT_TRUE(hero->hideMeshBonus) << "an effect without an animator covers at once";
  EXPECT_EQ(track->bonusScenes, 1);
  EXPECT_FALSE(hero->myCollider->ActiveSelf());
  EXPECT_FLOAT_EQ(Pos().x, 0);
  EXPECT_FLOAT_EQ(Pos().y, hero->jumpBonusHeight);
  // A full second passes and nothing may change. The sequence does not go on by time; it waits for
  // startBonusRoad.
  Frames(60);
  EXPECT_FLOAT_EQ(Pos().y, hero->jumpBonusHeight) << "waits hidden at the top";
  EXPECT_EQ(track->bonusScenes, 1);

  Modules::startBonusRoad = true;  // the track has turned the road toward the runner
  Frames(2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_TRUE(hero->myCollider->ActiveSelf());
  EXPECT_EQ(hero->counters.bonusRoads, 1);
  Until([&] { return Pos().y < 0.1f; });
  EXPECT_LT(Pos().y, 0.1f);
  EXPECT_TRUE(Modules::useBonus);
  // With a board in stock and the game in play, the bonus road is the one thing left that can
  // refuse it.
  Modules::totalSkis = 1;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis) << "no hoverboard on the bonus road";
}

TEST_F(HeroSequences, TheBonusBoxDrawsEachRewardAboutAQuarterOfTheTime) {
  // Kind 1 keys 15, 2 hoverboards 15, 3 head starts 10, 4 score boosters 7.
  Modules::maxHoverboard = Modules::maxHeadstart = Modules::maxScorebooster = 1 << 20;
  std::array<int, 4> seen{};
  constexpr int kDraws = 400;
  for (int i = 0; i < kDraws; ++i) {
    // A box leaves the game in bonusEffect, so the state and the stock are set again before each
    // draw.
    Modules::statusGame = StatusGame::play;
    Modules::useBonus = true;
    Modules::totalKey = Modules::totalSkis = Modules::totalHeadStart = Modules::totalScoreBooster = 0;
    hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
    // The order, keys, hoverboards, head starts, score boosters, must match the amounts 15, 15,
    // 10, 7 compared below.
    const std::array<int, 4> paid{Modules::totalKey, Modules::totalSkis, Modules::totalHeadStart,
                                  Modules::totalScoreBooster};
    int kinds = 0;
    for (size_t k = 0; k < 4; ++k)
      if (paid[k] > 0) {
        ++kinds;
        ++seen[k];
        EXPECT_EQ(paid[k], (std::array<int, 4>{15, 15, 10, 7})[k]);
      }
    ASSERT_EQ(kinds, 1) << "one reward per box";
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect) << "the box ends the road";
  }
  // 400 draws should give each reward about 100 times. The spread of such a count is near 8.7, so
  // the 35 allowed, 65 to 135, is about four times that and a fair draw rarely falls outside.
  for (int n : seen) EXPECT_NEAR(n, kDraws / 4, 35);
  EXPECT_EQ(hero->counters.bonusBoxes, kDraws);

  Modules::statusGame = StatusGame::play;
  Modules::useBonus = false;
  Modules::totalKey = Modules::totalSkis = Modules::totalHeadStart = Modules::totalScoreBooster = 0;
  hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
  EXPECT_EQ(Modules::totalKey + Modules::totalSkis + Modules::totalHeadStart + Modules::totalScoreBooster, 0)
      << "a box off the road is nothing";
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(HeroSequences, LeavingTheRoadOnceDropsTheRunnerOnTheMiddleLaneAndPlayResumes) {
  Modules::useBonus = true;
  Modules::runAffterDownBonus = false;
  // The runner moves to lane 1 first, so that finding it on lane 0 afterwards proves the return to
  // the middle.
  hero->MoveRight(false);
  Frames(20);
  ASSERT_EQ(hero->numberLaneNew, 1);
  Modules::distanceEnemy = -1;  // two stumbles on the road
  hero->SetDownBonusRoad(1);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
  // Called with the other argument, so a second end that was let through would show as a different
  // clip or another scene.
  hero->SetDownBonusRoad(0);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack) << "a second end is ignored";
  EXPECT_TRUE(cover->ActiveSelf());

  // Eight frames are about 0.13 seconds, just past that look. The cover is then hidden, and play
  // goes on while the runner is still falling.
  Frames(8);  // the first look at the cover, 0.1 s on
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(Modules::useBonus);
  EXPECT_TRUE(Modules::runAffterDownBonus);
  EXPECT_FALSE(cover->ActiveSelf());
  EXPECT_EQ(hero->numberLaneNew, 0);
  EXPECT_NEAR(Pos().x, 0, 1e-4f);
  EXPECT_NEAR(Pos().z, 0, 1e-4f);
  // The 2 units of slack are for the fall since the drop began.
  EXPECT_GT(Pos().y, hero->jumpCableHeight - 2) << "dropped from high above the middle lane";
  EXPECT_GE(Modules::distanceEnemy, 1);
  EXPECT_EQ(track->newScenes, 1);
  EXPECT_EQ(track->lastScene, -1);
  // Both flags are needed: the jump must be done and the fall over before the runner counts as
  // landed.
  Until([&] { return hero->doneJumpHero && !hero->checkFalling; });
  EXPECT_LT(Pos().y, 0.1f) << "lands on the new road";
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

}  // namespace
}  // namespace md::test
