/*
 * Runs a RunEffectPanel in a real Engine and checks which animator state it reaches and whether
 * its object is still there afterwards. The fixture builds the panel inactive; a test then
 * activates it, steps frames and compares the state name. The ObjectRef is taken before activation
 * because it reads null once the object is destroyed, which a plain pointer would not show.
 */
#include <gtest/gtest.h>

#include <memory>

#include "online/run_effect_panel.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"

namespace md::test {
namespace {

// States without clips: enough to see which trigger the panel sets.
AnimatorControllerRef PanelController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "panel";
  c->defaultState = "Hidden";
  c->states = {{"Hidden", nullptr}, {"Open", nullptr}, {"Close", nullptr}};
  c->transitions = {{"*", "Open", "TriOpen"}, {"*", "Close", "TriClose"}};
  return c;
}

struct EffectPanel : ::testing::Test {
  // An inactive panel with an animator; activating it is its arrival.
  RunEffectPanel* MakePanel(bool startOpen) {
    panelObject = engine.CreateObject("Panel");
    panelObject->SetActive(false);
    animator = panelObject->AddComponent<Animator>();
    animator->controller = PanelController();
    auto* panel = panelObject->AddComponent<RunEffectPanel>();
    panel->startOpen = startOpen;
    return panel;
  }
  void RunSeconds(double seconds) {
    // Counts in frames of 1/60 s, and the 0.5 rounds to the nearest: 0.15 s gives 9 frames.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.RunFrame(100);
  }

  Engine engine;
  GameObject* panelObject = nullptr;
  Animator* animator = nullptr;
};

TEST_F(EffectPanel, OpensOnArrivalAndGoesAfterItsRun) {
  MakePanel(true);
  ObjectRef handle(panelObject);
  panelObject->SetActive(true);
  RunSeconds(1.0 / 60);
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  RunSeconds(1.0);
  EXPECT_NE(handle.Get(), nullptr);
  // This brings the total to 70 frames, about 1.17 s; the check above stood at 61, about 1.02 s.
  RunSeconds(0.15);
  EXPECT_EQ(handle.Get(), nullptr) << "removed 1.1 s after it opened";
}

TEST_F(EffectPanel, ClosesWhenCalledByName) {
  RunEffectPanel* panel = MakePanel(false);
  ObjectRef handle(panelObject);
  panelObject->SetActive(true);
  RunSeconds(0.5);
  EXPECT_EQ(animator->CurrentStateName(), "Hidden") << "no opening without startOpen";

  // Scenes and the loading screen reach it through the operation's name.
  int op = panel->GetType().FindOperation("CallClose");
  // A negative index means the name was not found, and the cast to size_t would make it huge.
  ASSERT_GE(op, 0);
  panel->GetType().operations[static_cast<size_t>(op)].call(*panel);
  RunSeconds(1.0 / 60);
  EXPECT_EQ(animator->CurrentStateName(), "Close");
  RunSeconds(2);
  EXPECT_NE(handle.Get(), nullptr) << "a panel that did not open by itself stays";
}

}  // namespace
}  // namespace md::test
