/*
 * These tests drive four small runner components that hide, swap, copy and animate the hero's
 * accessories, each on a bare engine with no physics. A test sets the shared Modules statics a
 * component reads, then either runs frames of 0.02 s or switches an object off and on, and checks
 * the object tree, the renderer or the animator. Components that act on activation are configured
 * while their object is inactive, so the order of setup and SetActive matters.
 */
#include <gtest/gtest.h>

#include "platform/animation/animation_library.h"
#include "platform/animation/animation_types.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "runner/add_change_mesh.h"
#include "runner/call_ani_random.h"
#include "runner/change_mesh_hoverboard.h"
#include "runner/check_use_skis.h"
#include "runner/runner_dressing_types.h"
#include "state/modules.h"

namespace md::test {
namespace {

struct Dressing : ::testing::Test {
  Dressing() {
    RegisterAnimationTypes(engine.Types());
    RegisterRunnerDressingTypes(engine.Types());
    Modules::engine = &engine;
  }
  // This body runs before the engine member is destroyed, so Modules::engine is already null while
  // the engine is torn down. The skis statics go back to fixed values, not to what they held
  // before the test.
  ~Dressing() override {
    Modules::engine = nullptr;
    Modules::containMainGame = nullptr;
    Modules::totalSkis = 5;
    Modules::codeSkisUse = "001";
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrameSeconds(0.02);
  }
  Engine engine;
};

TEST_F(Dressing, TheCarriedBoardShowsOnlyWithStockAndNoBoardInUse) {
  GameObject* hero = engine.CreateObject("Hero");
  GameObject* bone = engine.CreateObject("Board", hero);
  GameObject* back = engine.CreateObject("BackBoard", hero);
  auto* check = hero->AddComponent<CheckUseSkis>();
  check->boneControllSkis = bone;
  check->meshShowSkis = back;

  Modules::totalSkis = 2;
  back->SetActive(false);
  Steps(1);
  EXPECT_TRUE(back->ActiveSelf());

  GameObject* riding = engine.CreateObject("Skis", bone);  // a board in use
  Steps(1);
  EXPECT_FALSE(back->ActiveSelf());

  engine.Destroy(riding);
  Steps(2);
  EXPECT_TRUE(back->ActiveSelf());
  Modules::totalSkis = 0;
  Steps(1);
  EXPECT_FALSE(back->ActiveSelf());
}

TEST_F(Dressing, TheRandomTriggerKeepsItsRhythmWhileHiddenAndFiresOnlyWhenShown) {
  AnimationLibrary lib;
  std::string error;
  // The set "m" and its controller "c" together give the name "m/c" looked up below.
  ASSERT_TRUE(lib.AddSet("m",
                         R"({"controllers": {"c": {"states": [{"name": "Idle"}, {"name": "Fidget"}],
      "transitions": [{"from": "Idle", "to": "Fidget", "trigger": "TriPlay"}]}}})",
                         &error));
  ASSERT_TRUE(lib.FinishControllers(&error)) << error;

  GameObject* page = engine.CreateObject("Page");
  Modules::containMainGame = page;
  GameObject* model = engine.CreateObject("Model", page);
  auto* animator = model->AddComponent<Animator>();
  animator->controller = lib.FindController("m/c");
  GameObject* trigger = engine.CreateObject("Trigger", model);
  auto* random = trigger->AddComponent<CallAniRandom>();
  random->myAnimator = animator;
  // Equal ends pin the random delay to 0.5 s, which the step counts below rely on.
  random->timeRandom = {0.5f, 0.5f};
  // Created before its fields were set: schedule again as a loaded template would.
  random->CancelAllCalls();
  random->OnCreate();

  page->SetActive(false);
  Steps(30);  // 0.6 s: one call has come and gone
  EXPECT_TRUE(random->IsCallPending("PlayAnimation")) << "reschedules while hidden";
  page->SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_FALSE(animator->IsTriggerSet("TriPlay"));
  // These 25 steps carry the clock from 0.6 s to 1.1 s, past the second call at about 1.0 s. The
  // first call fell due at 0.5 s while the page was hidden and left no trigger set.
  Steps(25);
  EXPECT_EQ(animator->CurrentStateName(), "Fidget");
}

TEST_F(Dressing, TheBoardModelTakesTheChosenBoardsLook) {
  auto modelA = std::make_shared<Model>();
  auto modelB = std::make_shared<Model>();
  GameObject* board = engine.CreateObject("BackBoard");
  // Hidden until the list is filled, because the look is applied on activation, to the renderer on
  // the parent.
  board->SetActive(false);
  auto* renderer = board->AddComponent<MeshRenderer>();
  GameObject* look = engine.CreateObject("BoardLook", board);
  auto* change = look->AddComponent<ChangeMeshHoverboard>();
  change->listHoverboard = {{"001", modelA, nullptr}, {"002", modelB, nullptr}};

  Modules::codeSkisUse = "002";
  board->SetActive(true);
  EXPECT_EQ(renderer->model, modelB);
  board->SetActive(false);
  Modules::codeSkisUse = "009";  // no entry: the look stays
  board->SetActive(true);
  EXPECT_EQ(renderer->model, modelB);
}

TEST_F(Dressing, TheSpawnerPutsACopyUnderItselfAtTheTemplatesPlacement) {
  GameObject* source = engine.CreateObject("Hat");
  source->GetTransform().SetLocalPosition({0, 0.4f, 0.1f});
  source->GetTransform().SetLocalEulerAngles({0, 0, 15});
  GameObject* holder = engine.CreateObject("Holder");
  holder->GetTransform().SetLocalPosition({10, 0, 0});
  // Inactive so that objectCheck is set before activation makes the copy. The holder stands at x =
  // 10, yet the copy's local x must stay 0: the placement is taken over as local.
  holder->SetActive(false);
  holder->AddComponent<AddChangeMesh>()->objectCheck = source;
  holder->SetActive(true);
  ASSERT_EQ(holder->ChildCount(), 1u);
  const Transform& t = holder->Child(0)->GetTransform();
  EXPECT_EQ(t.LocalPosition(), (Vec3{0, 0.4f, 0.1f}));
  EXPECT_NEAR(t.LocalEulerAngles().z, 15, 1e-4f);
}

}  // namespace
}  // namespace md::test
