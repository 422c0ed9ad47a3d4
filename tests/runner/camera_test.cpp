/*
 * Checks the running camera and the bending road, from their arithmetic up to whole engine frames.
 * SmoothDamp, TunnelOffsetY and StepParameter are tested as plain functions. The fixture then lets
 * a CameraController follow a fake runner, with Frames() passing the time at sixty frames to the
 * second. Game state sits in static fields of Modules, so the fixture saves the ones these tests
 * change and puts them back, or one test's settings would reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animation_library.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/curved_world.h"
#include "runner/camera_controller.h"
#include "runner/camera_follow.h"
#include "runner/curved_controller.h"
#include "state/modules.h"

namespace md {
namespace {

// The cases include the awkward ones: a step fifty times the smooth time (0.5 against 0.01), a
// target almost reached at the start, and a smooth time of 0, which must still arrive.
TEST(SmoothDamp, ReachesItsTargetWithoutEverPassingIt) {
  struct Case {
    float from, to, smoothTime, dt;
  };
  const Case cases[] = {{0, 10, 0.25f, 1 / 60.0f}, {10, -3, 0.25f, 1 / 60.0f},
                        {0, 10, 1, 1 / 60.0f},     {0, 10, 0.02f, 1 / 60.0f},
                        {0, 10, 0.01f, 0.5f},      {5, 5.001f, 0.25f, 1 / 30.0f},
                        {0, 10, 0, 1 / 60.0f}};
  for (const Case& c : cases) {
    // The velocity is passed by reference and carried from call to call, so each moving value
    // needs its own, starting at 0.
    float x = c.from, v = 0;
    bool passed = false;
    for (int i = 0; i < 2000; ++i) {
      x = SmoothDamp(x, c.to, v, c.smoothTime, c.dt);
      // What counts as passing depends on the direction: above the target when rising, below it
      // when falling.
      passed |= c.to > c.from ? x > c.to : x < c.to;
    }
    EXPECT_FALSE(passed) << c.from << " -> " << c.to << " over " << c.smoothTime;
    EXPECT_NEAR(x, c.to, 1e-3f) << c.from << " -> " << c.to << " over " << c.smoothTime;
  }
  // A looser follow lags further behind after the same time.
  float tight = 0, loose = 0, vt = 0, vl = 0;
  // Fifteen steps make a quarter of a second, early enough for the two follows to be clearly
  // apart.
  for (int i = 0; i < 15; ++i) {
    tight = SmoothDamp(tight, 10, vt, 0.25f, 1 / 60.0f);
    loose = SmoothDamp(loose, 10, vl, 1.0f, 1 / 60.0f);
  }
  EXPECT_GT(tight, loose);
  float still = 3, vs = 0;
  EXPECT_EQ(SmoothDamp(still, 9, vs, 0.25f, 0), 3) << "no time, no move";
}

// The offset loses the height above the ground divided by the divisor: at y 5 over ground -1 that
// is 6 / 2.5 = 2.4. The upper limit is exclusive, so at exactly 15 above the ground the full 7 is
// back.
TEST(TunnelOffsetY, TheHigherUnderARoofTheLowerTheCamera) {
  struct Case {
    float y, ground, expected;
  };
  // Offset 7, the rule covers 15 above the ground, divisor 2.5.
  const Case cases[] = {
      {5, -1, 7 - 2.4f},       // on the normal road, 6 above it: 2.4 lower
      {-1, -1, 7},             // on the ground: no change
      {13.9f, -1, 7 - 5.96f},  // just inside the covered height
      {14, -1, 7},             // at the top of it: left alone
      {-18, -20.7f, 7 - 1.08f},  // an underground road has its own ground
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TunnelOffsetY(7, c.y, c.ground, 15, 2.5f), c.expected, 1e-4f) << c.y;
  EXPECT_EQ(TunnelOffsetY(7, 5, -1, 15, 0), 7) << "a divisor of 0 leaves the offset";
}

// The runner as the camera sees it.
class FakeRunner : public Component, public CameraFollowed {
  MD_COMPONENT(FakeRunner)
 public:
  bool HiddenForBonusRoad() const override { return hidden; }
  bool hidden = false;
};

// Sets up a runner at height 5 and a camera whose origin is 7 above and 10 behind, so a settled
// follow stands at y 12 and z -10.
struct CameraTest : ::testing::Test {
  CameraTest() {
    engine.Types().Register<FakeRunner>();
    // The order must match the tie in the destructor. The first two are both bool, so the compiler
    // would not notice them swapped.
    saved = {Modules::allowUseHoverbike, Modules::useRocket, Modules::statusGame,
             Modules::curvedWorld, Modules::speedGame};
    runner = engine.CreateObject("Runner");
    runner->GetTransform().SetPosition({0, 5, 0});
    fake = runner->AddComponent<FakeRunner>();
    Modules::mainCharacter = runner;
    cameraObject = engine.CreateObject("MainCamera");
    camera = cameraObject->AddComponent<CameraController>();
    camera->originPoint = {0, 7, -10};
    camera->originAngle = {20, 0, 0};
    camera->CallStart();
  }
  ~CameraTest() override {
    // The engine, and the runner with it, is destroyed after this body has run, so the static
    // pointer is cleared first and does not outlive its object.
    Modules::mainCharacter = nullptr;
    std::tie(Modules::allowUseHoverbike, Modules::useRocket, Modules::statusGame,
             Modules::curvedWorld, Modules::speedGame) = saved;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(100);
  }
  Vec3 CameraAt() const { return cameraObject->GetTransform().LocalPosition(); }

  Engine engine;
  std::tuple<bool, bool, StatusGame, int, float> saved;
  GameObject* runner = nullptr;
  FakeRunner* fake = nullptr;
  GameObject* cameraObject = nullptr;
  CameraController* camera = nullptr;
};

TEST_F(CameraTest, WithoutAnIntroItFollowsTheRunnerFromBehindAndAbove) {
  EXPECT_FALSE(camera->mesStartFollow);
  Frames(5);
  EXPECT_FALSE(camera->mesStartFollow) << "the intro check waits a tenth of a second";
  // Over two seconds, many times the usual follow time of 0.25, so the camera has settled to
  // within the tolerances below.
  Frames(150);
  EXPECT_TRUE(camera->mesStartFollow);
  EXPECT_EQ(camera->objectFollow.Get(), runner);
  EXPECT_NEAR(CameraAt().y, 5 + 7, 0.01f);
  EXPECT_NEAR(CameraAt().z, -10, 0.01f);
  EXPECT_NEAR(cameraObject->GetTransform().LocalEulerAngles().x, 20, 0.01f);
}

// The controller waits in CameraMenu for its trigger, plays a move of half a second and passes to
// CameraMenuRun when that ends. The clip has no curves, since its length is all that matters here.
TEST_F(CameraTest, TheFollowWaitsForTheIntroToReachTheRunningView) {
  AnimationLibrary library;
  std::string error;
  ASSERT_TRUE(library.AddSet("camera", R"({
    "clips": {"move": {"length": 0.5, "curves": {}}},
    "controllers": {"intro": {
      "states": [{"name": "CameraMenu"}, {"name": "CameraMove", "clip": "camera/move"},
                 {"name": "CameraMenuRun"}],
      "transitions": [{"from": "CameraMenu", "to": "CameraMove", "trigger": "TriPlay"},
                      {"from": "CameraMove", "to": "CameraMenuRun", "exitTime": 1}]}}})",
                             &error)) << error;
  ASSERT_TRUE(library.FinishControllers(&error)) << error;
  GameObject* withIntro = engine.CreateObject("IntroCamera");
  auto* animator = withIntro->AddComponent<Animator>();
  animator->controller = library.FindController("camera/intro");
  auto* introCamera = withIntro->AddComponent<CameraController>();
  introCamera->originPoint = {0, 7, -10};
  Frames(60);
  EXPECT_FALSE(introCamera->mesStartFollow) << "still in the menu view";
  animator->SetTrigger("TriPlay");
  // A third of a second, still inside the move of 0.5. The 40 frames after it go well past the
  // end.
  Frames(20);
  EXPECT_FALSE(introCamera->mesStartFollow) << "the intro is still moving";
  Frames(40);
  EXPECT_TRUE(introCamera->mesStartFollow);
  EXPECT_FALSE(animator->Enabled()) << "the follow takes over from the intro";
}

// Calls FollowOffset() directly, so no smoothing blurs the numbers. Each exemption is switched
// back before the next is tried, so that one reason at a time explains the result.
TEST_F(CameraTest, UnderARoofTheCameraDropsButNotInFlightOrForANonRunner) {
  Frames(10);
  Modules::allowUseHoverbike = false;  // under a roof
  EXPECT_NEAR(camera->FollowOffset(*runner).y, 7 - 2.4f, 1e-4f);
  Modules::useRocket = true;
  EXPECT_NEAR(camera->FollowOffset(*runner).y, 7, 1e-4f) << "a flight skips the rule";
  Modules::useRocket = false;
  fake->hidden = true;
  EXPECT_NEAR(camera->FollowOffset(*runner).y, 7, 1e-4f) << "hidden for the bonus road";
  fake->hidden = false;
  GameObject* gate = engine.CreateObject("Gate");
  // At the runner's own height, so the drop would be the same 2.4 if the rule applied. The gate
  // differs in having no CameraFollowed component.
  gate->GetTransform().SetPosition({0, 5, 0});
  EXPECT_NEAR(camera->FollowOffset(*gate).y, 7, 1e-4f) << "not a runner";
  Modules::allowUseHoverbike = true;
  EXPECT_NEAR(camera->FollowOffset(*runner).y, 7, 1e-4f) << "in the open";
}

TEST_F(CameraTest, AParkedCameraStaysForItsTimeThenFollowsAgain) {
  Frames(60);
  // Parks the camera for 0.5 seconds and then follows with a time of 0.1. After 20 frames it is
  // still parked; 60 more leave about 50 for the return, some eight follow times.
  camera->SetPointAngle({30, 30, 30}, {0, 90, 0}, 0.5f, 0.1f);
  Frames(20);  // a third of a second
  EXPECT_EQ(CameraAt(), (Vec3{30, 30, 30}));
  Frames(60);
  EXPECT_TRUE(camera->allowFollow);
  EXPECT_NEAR(CameraAt().y, 12, 0.05f);
  EXPECT_FLOAT_EQ(camera->timeFollow, 0.1f) << "the shot's follow time stays until reset";
  camera->ResetTimeFollow();
  EXPECT_FLOAT_EQ(camera->timeFollow, 0.25f);
}

TEST_F(CameraTest, WithoutARunnerTheCameraStaysWhereItIs) {
  Frames(60);
  engine.Destroy(runner);
  // One frame passes after the runner is destroyed, before the resting position is noted.
  Frames(1);
  const Vec3 at = CameraAt();
  Frames(30);
  EXPECT_EQ(CameraAt(), at);
}

TEST(CurvedWalk, EachParameterDriftsToALimitThenDrawsANewRate) {
  Random random(7);
  float value = 0, change = 0;
  bool running = false;
  // The rate is drawn from 0.2 to 0.3 and multiplied by the speed of 2, hence the range of 0.4 to
  // 0.6 below.
  CurvedController::StepParameter(value, running, change, -1, 1, {0.2f, 0.3f}, 2, random);
  EXPECT_TRUE(running);
  EXPECT_EQ(value, 0) << "the first step only draws the rate";
  EXPECT_GE(change, 0.4f);
  EXPECT_LE(change, 0.6f) << "the rate scales with the game speed";
  int steps = 0;
  // The count of 100 keeps a walk that never reaches its limit from hanging the test.
  while (running && steps < 100) {
    CurvedController::StepParameter(value, running, change, -1, 1, {0.2f, 0.3f}, 2, random);
    ++steps;
  }
  EXPECT_FALSE(running);
  EXPECT_EQ(value, 1) << "stopped at the limit";
  // Even the slowest rate covers the distance of 1 in three steps, as 3 * 0.4 = 1.2, and the value
  // is cut back to the limit.
  EXPECT_LE(steps, 3);
}

TEST_F(CameraTest, TheRoadBendsOnlyInPlayAndNotAtAllWithTheSettingOff) {
  GameObject* effect = engine.CreateObject("Curved");
  auto* curved = effect->AddComponent<CurvedWorld>();
  auto* walk = effect->AddComponent<CurvedController>();
  walk->maxXBend = 5;
  walk->minXBend = -5;
  // Both ends of the range are equal, so the draw cannot change the rate.
  walk->speedXBend = {0.5f, 0.5f};
  Modules::speedGame = 1;
  Modules::statusGame = StatusGame::menu;
  Frames(30);
  EXPECT_EQ(curved->bendX, 0);
  Modules::statusGame = StatusGame::play;
  Frames(30);
  EXPECT_GT(curved->bendX, 0);

  // Set before the components are added: the object is expected to be inactive straight
  // afterwards, without a frame in between.
  Modules::curvedWorld = 0;
  GameObject* off = engine.CreateObject("CurvedOff");
  off->AddComponent<CurvedWorld>();
  off->AddComponent<CurvedController>();
  EXPECT_FALSE(off->ActiveSelf());
}

}  // namespace
}  // namespace md
