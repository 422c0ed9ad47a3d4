/*
 * Tests the engine's notion of time through delayed calls, routines and the physics step. Ticker
 * counts operations called by name, and Waiter logs how far a coroutine has got. RunSeconds feeds
 * the engine fixed frames of 1/60 s, so elapsed time is exact and does not depend on the machine's
 * speed. Setting the time scale to zero separates game time, which stops, from unscaled time,
 * which goes on.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace md::test {
namespace {

class Ticker : public Component {
  MD_COMPONENT(Ticker)
 public:
  int once = 0, repeating = 0, unscaled = 0;
  void Once() { ++once; }
  void Repeat() { ++repeating; }
  void Unscaled() { ++unscaled; }
  static void Describe(TypeBuilder<Ticker>& t) {
    // CallLater and CallRepeating look operations up by these strings, so a method left out of
    // this list could not be scheduled by name.
    t.Operation("Once", &Ticker::Once)
        .Operation("Repeat", &Ticker::Repeat)
        .Operation("Unscaled", &Ticker::Unscaled);
  }
};

void RunSeconds(Engine& engine, double seconds) {
  // Adding 0.5 rounds to the nearest frame instead of truncating. For 0.95 s the product is about
  // 57, so 57 frames run even if floating point lands slightly below.
  int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
}

TEST(DelayedCalls, OnceRepeatingCancelAndPending) {
  Engine engine;
  auto* t = engine.CreateObject("t")->AddComponent<Ticker>();
  t->CallLater("Once", 0.5f);
  t->CallRepeating("Repeat", 0.25f, 0.25f);
  t->CallLater("NoSuchOperation", 0.1f);  // logged and ignored
  EXPECT_TRUE(t->IsCallPending("Once"));
  EXPECT_FALSE(t->IsCallPending("NoSuchOperation"));
  RunSeconds(engine, 0.4);
  EXPECT_EQ(t->once, 0);
  // After 24 frames, or 0.4 s, just the call at 0.25 s has come due. By 1.0 s those at 0.5, 0.75
  // and 1.0 have followed, which gives the 4 expected below.
  EXPECT_EQ(t->repeating, 1);
  RunSeconds(engine, 0.6);  // t = 1.0
  EXPECT_EQ(t->once, 1);
  EXPECT_FALSE(t->IsCallPending("Once"));
  EXPECT_EQ(t->repeating, 4);
  t->CancelCall("Repeat");
  EXPECT_FALSE(t->IsCallPending("Repeat"));
  RunSeconds(engine, 1);
  EXPECT_EQ(t->repeating, 4);
}

TEST(DelayedCalls, TimeScaleZeroHoldsGameTimeCallsButNotUnscaledOnes) {
  Engine engine;
  auto* t = engine.CreateObject("t")->AddComponent<Ticker>();
  t->CallLater("Once", 0.2f);
  t->CallLater("Unscaled", 0.2f, /*unscaled=*/true);
  engine.GetClock().SetTimeScale(0);
  RunSeconds(engine, 2);
  EXPECT_EQ(t->once, 0);
  EXPECT_EQ(t->unscaled, 1);
  EXPECT_EQ(engine.GetClock().PhysicsStepCount(), 0) << "physics holds too";
  engine.GetClock().SetTimeScale(1);
  // Fifteen frames of game time pass the 0.2 s delay. The two seconds spent at scale zero did not
  // count towards it.
  RunSeconds(engine, 0.25);
  EXPECT_EQ(t->once, 1);
}

TEST(DelayedCalls, CancelAllAndDestroyDropEveryCall) {
  Engine engine;
  auto* t = engine.CreateObject("t")->AddComponent<Ticker>();
  t->CallLater("Once", 0.1f);
  t->CallRepeating("Repeat", 0.1f, 0.1f);
  t->CancelAllCalls();
  EXPECT_FALSE(t->IsAnyCallPending());
  RunSeconds(engine, 0.5);
  EXPECT_EQ(t->once + t->repeating, 0);

  auto* doomed = engine.CreateObject("d")->AddComponent<Ticker>();
  doomed->CallLater("Once", 0.1f);
  engine.Destroy(&doomed->Object());
  RunSeconds(engine, 0.5);  // would crash under the sanitizer if the call ran
}

class Waiter : public Component {
  MD_COMPONENT(Waiter)
 public:
  std::vector<std::string> steps;
  bool flag = false;

  Routine Inner() {
    steps.push_back("inner-begin");
    co_await WaitSeconds{0.5f};
    steps.push_back("inner-end");
  }
  Routine Main() {
    steps.push_back("begin");
    co_await WaitSeconds{1.0f};
    steps.push_back("after-1s");
    co_await NextFrame{};
    steps.push_back("next-frame");
    // The condition reads the component through this, so the routine must not be resumed after its
    // component is gone.
    co_await WaitUntil{[this] { return flag; }};
    steps.push_back("flag");
    co_await Inner();
    steps.push_back("end");
  }
  Routine Forever() {
    // The loop has no exit of its own; the routine ends when the engine drops it.
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame{};
    }
  }
};

TEST(Routines, WaitSecondsNextFrameConditionAndNesting) {
  Engine engine;
  auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Main());
  EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
  RunSeconds(engine, 0.95);
  EXPECT_EQ(w->steps.size(), 1u);
  // The 57 frames already run plus these 3 make 60, exactly the 1 s the first wait asks for.
  RunSeconds(engine, 0.05);
  EXPECT_EQ(w->steps.back(), "after-1s");
  engine.RunFrame(kFrame);
  EXPECT_EQ(w->steps.back(), "next-frame");
  RunSeconds(engine, 1);
  EXPECT_EQ(w->steps.back(), "next-frame");
  w->flag = true;
  engine.RunFrame(kFrame);
  // One frame carries the routine through two log entries: the condition holds, "flag" is written,
  // and Inner runs straight on to its own wait.
  EXPECT_EQ(w->steps.back(), "inner-begin");
  // Inner waits 0.5 s, or 30 frames. Running 33 leaves room for Main to resume after it and write
  // "end".
  RunSeconds(engine, 0.55);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"begin", "after-1s", "next-frame", "flag",
                                                "inner-begin", "inner-end", "end"}));
}

TEST(Routines, TimeScaleZeroHoldsWaitSeconds) {
  Engine engine;
  auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Main());
  engine.GetClock().SetTimeScale(0);
  RunSeconds(engine, 3);
  EXPECT_EQ(w->steps.size(), 1u);
}

TEST(Routines, EndWhenTheObjectIsDeactivatedOrDestroyed) {
  Engine engine;
  auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Forever());
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  // The first tick is written inside StartRoutine, and the two frames add one each.
  EXPECT_EQ(w->steps.size(), 3u);
  w->Object().SetActive(false);
  w->Object().SetActive(true);
  // Reactivating the object does not revive the routine, so the count stays at 3.
  engine.RunFrame(kFrame);
  EXPECT_EQ(w->steps.size(), 3u);

  w->StartRoutine(w->Forever());
  engine.Destroy(&w->Object());
  engine.RunFrame(kFrame);  // the frame is freed with its component, no leak, no use after free
}

TEST(Loop, SixHundredHeadlessFramesMakeFiveHundredPhysicsSteps) {
  Engine engine;
  std::vector<std::string> log;
  AddRecorder(engine.CreateObject("o"), log, "o");
  for (int i = 0; i < 600; ++i) engine.RunFrame(kFrame);
  // 600 frames of 100 ticks are 60000 ticks, which is 500 steps of 120 and, at 6000 ticks a
  // second, 10 s.
  EXPECT_EQ(engine.GetClock().PhysicsStepCount(), 500);
  EXPECT_EQ(std::count(log.begin(), log.end(), "o.physics"), 500);
  EXPECT_EQ(std::count(log.begin(), log.end(), "o.update"), 600);
  EXPECT_DOUBLE_EQ(engine.GetClock().Time(), 10.0);
}

TEST(Loop, CatchUpIsCappedAndGameTimeFollowsIt) {
  Engine engine;
  engine.RunFrameSeconds(5.0);  // a long stall
  // Uncapped, 5 s would need 250 steps of 0.02 s. Game time advances by the steps actually run,
  // while unscaled time takes the whole stall.
  EXPECT_EQ(engine.GetClock().PhysicsStepCount(), Engine::kMaxCatchUpSteps);
  EXPECT_NEAR(engine.GetClock().Time(), Engine::kMaxCatchUpSteps * 0.02, 1e-9);
  EXPECT_NEAR(engine.GetClock().UnscaledTime(), 5.0, 1e-9);
}

TEST(Loop, FixedStepCanChange) {
  Engine engine;
  engine.GetClock().SetFixedStep(0.03f);
  for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);
  // A step of 0.03 s is 180 ticks, so 6000 ticks hold 33 steps and leave 60 ticks waiting.
  EXPECT_EQ(engine.GetClock().PhysicsStepCount(), 33);  // 1 s / 0.03 s
}

}  // namespace
}  // namespace md::test
