/*
 * Drives an Animator through controllers made from JSON and reads the outcome from components on
 * the same object: a panel that takes the animated values and a component that switches the object
 * off when the closing state ends. A test makes the dialog inactive, activates it, sets triggers
 * or plays a state, and then moves time. Advance is called by hand where exact times matter;
 * engine frames are run where the clock or the enabled flag decides whether the animator moves at
 * all.
 */
#include <gtest/gtest.h>

#include <string>

#include "anim_fixture.h"
#include "platform/animation/animated_property.h"
#include "platform/animation/animator.h"

namespace md::test {
namespace {

// A stand-in for a UI rectangle: it owns alpha and anchored position, and
// takes "scale" too so dialogs scale in reference units.
class FakePanel : public Component, public AnimatedPropertyTarget {
  MD_COMPONENT(FakePanel)
 public:
  float alpha = 1;
  Vec2 anchored;
  float scale = 1;
  // These names must match the ones SetAnimatedProperty stores. The curves in kDialog reach them
  // as ".alpha", ".anchoredPosition" and ".scale", with no object name before the dot.
  bool HasAnimatedProperty(std::string_view p) const override {
    return p == "alpha" || p == "anchoredPosition" || p == "scale";
  }
  void SetAnimatedProperty(std::string_view p, const float* v, int count) override {
    if (p == "alpha") alpha = v[0];
    // The count check keeps v[1] from being read when a curve has a single value per key.
    if (p == "anchoredPosition" && count >= 2) anchored = {v[0], v[1]};
    if (p == "scale") scale = v[0];
  }
};

// Closes itself the way a dialog does: the end of its closing state deactivates it.
class DeactivateOnEvent : public Component {
  MD_COMPONENT(DeactivateOnEvent)
 public:
  int calls = 0;
  void OnAnimationEvent(std::string_view name) override {
    // The comma puts both actions under the if, so other events neither count nor deactivate the
    // object.
    if (name == "DeactiveBox") ++calls, Object().SetActive(false);
  }
};

// A transition from "*" can leave any state, so TriClose works during Open as well as Shown. An
// exitTime of 1 means the end of the clip: Open moves on after the 0.3 s of ui/open. Only "dialog"
// asks for unscaled time, and the pause test relies on that difference.
const char* kDialog = R"({
  "clips": {
    "hidden": {"length": 0.1, "curves": {".scale": [[0, 0]], ".alpha": [[0, 0]]}},
    "open":   {"length": 0.3, "ease": "linear",
               "curves": {".scale": [[0, 0], [0.3, 1]], ".alpha": [[0, 0], [0.3, 1]],
                          ".anchoredPosition": [[0, 0, -200], [0.3, 0, 0]]}},
    "shown":  {"length": 1, "wrap": "loop", "curves": {".scale": [[0, 1]], ".alpha": [[0, 1]]}},
    "close":  {"length": 0.2, "ease": "linear",
               "curves": {".scale": [[0, 1], [0.2, 0]], ".alpha": [[0, 1], [0.2, 0]]}}
  },
  "controllers": {
    "dialog": {
      "default": "Hidden", "unscaledTime": true,
      "states": [{"name": "Hidden", "clip": "ui/hidden"}, {"name": "Open", "clip": "ui/open"},
                 {"name": "Shown", "clip": "ui/shown"},
                 {"name": "Close", "clip": "ui/close", "endEvent": "DeactiveBox"}],
      "transitions": [{"from": "*", "to": "Open", "trigger": "TriOpen"},
                      {"from": "Open", "to": "Shown", "exitTime": 1},
                      {"from": "*", "to": "Close", "trigger": "TriClose"}]
    },
    "intro": {
      "states": [{"name": "CameraMenu"}, {"name": "CameraMove", "clip": "ui/open"},
                 {"name": "CameraMenuRun"}],
      "transitions": [{"from": "CameraMenu", "to": "CameraMove", "trigger": "TriPlay"},
                      {"from": "CameraMove", "to": "CameraMenuRun", "exitTime": 1}]
    }
  }})";

struct AnimatorTest : AnimFixture {
  AnimatorTest() {
    engine.Types().Register<FakePanel>();
    AddSet("ui", kDialog);
  }
  // A dialog object made inactive, as dialogs wait in a page.
  GameObject* MakeDialog(const char* controller = "ui/dialog") {
    GameObject* d = engine.CreateObject("Dialog");
    // Inactive before the components are added, so the controller is in place by the time a test
    // activates the object.
    d->SetActive(false);
    panel = d->AddComponent<FakePanel>();
    closer = d->AddComponent<DeactivateOnEvent>();
    log = d->AddComponent<EventLog>();
    animator = d->AddComponent<Animator>();
    animator->controller = library.FindController(controller);
    return d;
  }
  // MakeDialog fills these, and a second call points them at the newer object.
  FakePanel* panel = nullptr;
  DeactivateOnEvent* closer = nullptr;
  EventLog* log = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, OpensOnItsTriggerAndSettlesAtExitTime) {
  GameObject* d = MakeDialog();
  d->SetActive(true);
  // Activation alone enters the default state and applies its pose: alpha has gone from 1 to 0
  // without an Advance.
  EXPECT_EQ(animator->CurrentStateName(), "Hidden");
  EXPECT_EQ(panel->alpha, 0);

  animator->SetTrigger("TriOpen");
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  EXPECT_FALSE(animator->IsTriggerSet("TriOpen")) << "a trigger is used up by its transition";
  EXPECT_NEAR(animator->StateTime(), 0.1f, 1e-5f) << "the new state runs from the frame it starts";
  // 0.1 + 0.05 is half of the 0.3 s clip, so alpha is 0.5 and y has come from -200 to -100.
  animator->Advance(0.05f);
  EXPECT_NEAR(panel->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(panel->anchored.y, -100, 1e-3f);
  EXPECT_TRUE(animator->IsInState("Open"));

  animator->Advance(0.15f);  // the open clip's end: exit time 1
  EXPECT_EQ(animator->CurrentStateName(), "Shown");
  EXPECT_EQ(panel->scale, 1);
}

TEST_F(AnimatorTest, TheEndOfTheClosingStateSendsItsEventOnce) {
  GameObject* d = MakeDialog();
  d->SetActive(true);
  animator->SetTrigger("TriOpen");
  // Longer than the 0.3 s open clip. The close works from whichever state this reaches.
  animator->Advance(0.5f);
  animator->SetTrigger("TriClose");
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Close");
  EXPECT_EQ(closer->calls, 0);
  // Together the two steps fill the 0.2 s close clip, and its end event deactivates the object
  // within this call.
  animator->Advance(0.1f);
  EXPECT_EQ(closer->calls, 1);
  EXPECT_FALSE(d->ActiveSelf());
  EXPECT_EQ(panel->alpha, 0);
}

TEST_F(AnimatorTest, RunsWhileTheGameIsPausedWhenAskedTo) {
  GameObject* d = MakeDialog();
  d->SetActive(true);
  engine.GetClock().SetTimeScale(0);
  animator->SetTrigger("TriOpen");
  // 30 frames of 1/60 s are 0.5 s of unscaled time, enough for the 0.3 s open clip although game
  // time stands still.
  for (int i = 0; i < 30; ++i) engine.RunFrameSeconds(1.0 / 60);
  EXPECT_EQ(animator->CurrentStateName(), "Shown");

  // The camera's intro runs on game time: paused, it stays where it is.
  GameObject* cam = MakeDialog("ui/intro");
  cam->SetActive(true);
  animator->SetTrigger("TriPlay");
  for (int i = 0; i < 30; ++i) engine.RunFrameSeconds(1.0 / 60);
  // The trigger is taken even while paused; only the new state's time stays at 0.
  EXPECT_EQ(animator->CurrentStateName(), "CameraMove");
  EXPECT_EQ(animator->StateTime(), 0);
  engine.GetClock().SetTimeScale(1);
  for (int i = 0; i < 30; ++i) engine.RunFrameSeconds(1.0 / 60);
  EXPECT_EQ(animator->CurrentStateName(), "CameraMenuRun");
}

TEST_F(AnimatorTest, ReopeningStartsOverAndForgetsTriggersLeftWhenItClosed) {
  GameObject* d = MakeDialog();
  d->SetActive(true);
  animator->SetTrigger("TriOpen");
  animator->Advance(0.5f);
  animator->SetTrigger("TriClose");
  animator->Advance(0.3f);
  ASSERT_FALSE(d->ActiveSelf());
  animator->SetTrigger("TriClose");  // a second tap on close, after the fact
  d->SetActive(true);
  // Read before any Advance, so this shows just the state that activation enters: the default one
  // again.
  EXPECT_EQ(animator->CurrentStateName(), "Hidden");

  // Set while inactive, after the stale one: kept until the object shows.
  d->SetActive(false);
  animator->SetTrigger("TriOpen");
  d->SetActive(true);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Open");
}

TEST_F(AnimatorTest, PlayJumpsToAStateFromItsStartAndDisabledItHolds) {
  GameObject* d = MakeDialog();
  d->SetActive(true);
  ASSERT_TRUE(animator->Play("Open"));
  animator->Advance(0.2f);
  // Playing the current state again restarts it, and the clip's first pose is applied at once,
  // without an Advance.
  ASSERT_TRUE(animator->Play("Open"));
  EXPECT_EQ(animator->StateTime(), 0);
  EXPECT_EQ(panel->alpha, 0);
  EXPECT_FALSE(animator->Play("Nowhere"));

  animator->SetEnabled(false);
  // If the animator still ran, 0.5 s would carry Open past its 0.3 s and on to Shown.
  engine.RunFrameSeconds(0.5);
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  EXPECT_EQ(animator->StateTime(), 0);
}

}  // namespace
}  // namespace md::test
