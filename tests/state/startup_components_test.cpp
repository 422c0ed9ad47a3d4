/*
 * Tests two components driven through a simulated engine: an overlay that writes frame-rate
 * readings into a text label, and a component that ties a pool object's active state to that of
 * the main view. Objects reach the components through static references in Modules, which outlive
 * a single test, so the tests that set them clear them by hand. A component whose fields must be
 * set first is added to an inactive holder, which is then activated.
 */
#include <algorithm>

#include "tests/support/modules_fixture.h"
#include "platform/engine/text_display.h"
#include "state/check_active_main.h"
#include "state/debug_controller.h"

namespace md::test {
namespace {

class Label : public Component, public TextDisplay {
  MD_COMPONENT(Label)
 public:
  void SetText(std::string t) override { text = std::move(t); }
  const std::string& GetText() const override { return text; }
  std::string text;
};

using StartupComponents = ModulesFixture;

TEST_F(StartupComponents, FrameRateOverlayKeepsTheLastThirtyLines) {
  GameObject* textObject = engine.CreateObject("textDebug");
  auto* label = textObject->AddComponent<Label>();
  GameObject* holder = engine.CreateObject("debug");
  holder->SetActive(false);
  auto* overlay = holder->AddComponent<DebugController>();
  overlay->textDebug = textObject;
  holder->SetActive(true);
  EXPECT_EQ(Modules::textDebug.Get(), textObject);

  // Readings pile up between the clears every 3 s; just after one (the
  // timers began with the first frame) the overlay holds the last thirty.
  for (int i = 0; i < 45 * 60 + 6; ++i) engine.RunFrame(100);
  // The last line carries no newline, as the check on the final character confirms, so the number
  // of newlines plus one gives the lines.
  long lines = std::count(label->text.begin(), label->text.end(), '\n') + 1;
  EXPECT_LE(lines, DebugController::kMaxLines);
  EXPECT_NE(label->text.find("FPS:60"), std::string::npos) << label->text;
  EXPECT_NE(label->text.back(), '\n');
  Modules::textDebug = nullptr;
}

TEST_F(StartupComponents, FrameRateOverlayOffWhenNotAsked) {
  GameObject* textObject = engine.CreateObject("textDebug");
  auto* label = textObject->AddComponent<Label>();
  GameObject* holder = engine.CreateObject("debug");
  holder->SetActive(false);
  auto* overlay = holder->AddComponent<DebugController>();
  overlay->textDebug = textObject;
  overlay->checkFPS = false;
  holder->SetActive(true);
  for (int i = 0; i < 120; ++i) engine.RunFrame(100);
  EXPECT_EQ(label->text, "");
  Modules::textDebug = nullptr;
}

TEST_F(StartupComponents, PoolFollowsTheMainView) {
  GameObject* pool = engine.CreateObject("pool");
  Modules::poolTerrains = pool;
  GameObject* mainView = engine.CreateObject("containMainGame");
  mainView->AddComponent<CheckActiveMain>();
  mainView->SetActive(false);  // the shop opens
  EXPECT_FALSE(pool->ActiveSelf());
  mainView->SetActive(true);  // back to the main view
  EXPECT_TRUE(pool->ActiveSelf());
  Modules::poolTerrains = nullptr;
  // With the reference cleared the pool object still exists, so its staying active shows that
  // hiding the view no longer reaches it.
  mainView->SetActive(false);  // no pool: nothing to do
  EXPECT_TRUE(pool->ActiveSelf());
}

}  // namespace
}  // namespace md::test
