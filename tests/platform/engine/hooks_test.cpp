/*
 * Pins down when the engine calls component hooks as objects are created, activated, disabled,
 * destroyed or replaced by a scene load. Most tests attach a HookRecorder, run frames of kFrame
 * ticks and compare the shared log with an exact list, so both order and absence count. The log is
 * cleared between stages to isolate what one step adds. Spawner and Disabler change the object set
 * from inside Update, which exercises changes made while the engine is walking its components.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace md::test {
namespace {

using Log = std::vector<std::string>;

TEST(Hooks, FirstFrameRunsCreateEnableStartThenUpdates) {
  Engine engine;
  Log log;
  GameObject* o = engine.CreateObject("a");
  AddRecorder(o, log, "a");
  EXPECT_EQ(log, (Log{"a.create", "a.enable"}));
  log.clear();
  engine.RunFrame(kFrame);  // 100 ticks: no physics step yet (a step is 120)
  EXPECT_EQ(log, (Log{"a.start", "a.update", "a.late"}));
  log.clear();
  // The 200 ticks accumulated so far cover one step of 120 and leave 80 over. Start is absent from
  // the list because it already ran in the first frame.
  engine.RunFrame(kFrame);  // 200 ticks: one step
  EXPECT_EQ(log, (Log{"a.physics", "a.update", "a.late"}));
}

TEST(Hooks, InactiveParentDefersCreateUntilActivation) {
  Engine engine;
  Log log;
  GameObject* parent = engine.CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = engine.CreateObject("child", parent);
  AddRecorder(child, log, "c");
  engine.RunFrame(kFrame);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());

  // Activation runs the deferred create and enable inside the SetActive call, before another
  // frame. Later toggles give disable and enable but no second create, and Start still waits for
  // the next frame.
  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"c.create", "c.enable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"c.create", "c.enable", "c.disable", "c.enable"}));
  log.clear();
  engine.RunFrame(kFrame);  // the second frame holds the first physics step
  EXPECT_EQ(log, (Log{"c.start", "c.physics", "c.update", "c.late"}));
}

// Creates a child with a recorder the first time it updates.
class Spawner : public Component {
  MD_COMPONENT(Spawner)
 public:
  Log* log = nullptr;
  HookRecorder* spawned = nullptr;
  void Update() override {
    // The spawned pointer doubles as the guard that limits this to one child. The log must be set
    // before the first frame, because it is dereferenced here.
    if (!spawned) spawned = AddRecorder(GetEngine().CreateObject("late"), *log, "late");
  }
};

TEST(Hooks, ObjectCreatedMidFrameStartsAtTheNextStartPoint) {
  Engine engine;
  Log log;
  auto* spawner = engine.CreateObject("s")->AddComponent<Spawner>();
  spawner->log = &log;
  engine.RunFrame(kFrame);
  // Created during Update: create/enable at once, but neither start nor update
  // nor late update in the frame that made it.
  EXPECT_EQ(log, (Log{"late.create", "late.enable"}));
  log.clear();
  engine.RunFrame(kFrame);
  // This is the second frame, so the physics step due at 120 ticks falls in it. Start comes before
  // that step.
  EXPECT_EQ(log, (Log{"late.start", "late.physics", "late.update", "late.late"}));
}

// Disables another component the first time it updates.
class Disabler : public Component {
  MD_COMPONENT(Disabler)
 public:
  Component* target = nullptr;
  void Update() override {
    if (target) target->SetEnabled(false);
    // Clearing the target makes the disabling happen once, so a later frame would not repeat it.
    target = nullptr;
  }
};

TEST(Hooks, ComponentDisabledMidPhaseIsSkippedAtOnce) {
  Engine engine;
  Log log;
  GameObject* o = engine.CreateObject("o");
  // The disabler is added before the recorder, and the expected log relies on its Update running
  // first. Start has already run for both by then, so the recorder shows r.start but neither
  // r.update nor r.late.
  auto* disabler = o->AddComponent<Disabler>();
  HookRecorder* r = AddRecorder(o, log, "r");
  disabler->target = r;
  engine.RunFrame(kFrame);
  EXPECT_EQ(log, (Log{"r.create", "r.enable", "r.start", "r.disable"}));
}

TEST(Hooks, DestroyStopsHooksAtOnceAndHandleReadsMissingAfterTheFrame) {
  Engine engine;
  Log log;
  GameObject* parent = engine.CreateObject("parent");
  GameObject* child = engine.CreateObject("child", parent);
  AddRecorder(parent, log, "p");
  HookRecorder* childRecorder = AddRecorder(child, log, "c");
  ObjectRef parentRef = parent, childRef = child;
  ComponentRef<HookRecorder> recorderRef = childRecorder;
  engine.RunFrame(kFrame);
  log.clear();

  // Destroying the parent marks the child as well, at once. The handles go empty during the next
  // frame, and the hooks are expected parent first, with disable before destroy for each object.
  engine.Destroy(parent);
  EXPECT_TRUE(parentRef) << "the handle still reads until the destroy step";
  EXPECT_TRUE(child->IsDestroying());
  engine.RunFrame(kFrame);
  EXPECT_EQ(log, (Log{"p.disable", "p.destroy", "c.disable", "c.destroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.Get(), nullptr);
  EXPECT_EQ(engine.Roots().size(), 0u);

  // A new object in the freed slot is not reachable through the old handle.
  GameObject* reused = engine.CreateObject("reused");
  EXPECT_EQ(parentRef.Get(), nullptr);
  EXPECT_NE(ObjectRef(reused).Get(), nullptr);
}

TEST(Hooks, DestroyAfterDelayWaitsForGameTime) {
  Engine engine;
  ObjectRef ref = engine.CreateObject("doomed");
  // At 100 ticks a frame and 60 frames a second, 0.5 s is 3000 ticks. Frame 30 reaches that
  // exactly, and the object must be gone by the end of that same frame.
  engine.Destroy(ref.Get(), 0.5f);
  for (int i = 0; i < 29; ++i) engine.RunFrame(kFrame);  // 0.483 s
  EXPECT_TRUE(ref);
  engine.RunFrame(kFrame);  // 0.5 s
  EXPECT_FALSE(ref);
}

TEST(Hooks, SceneLoadKeepsSurvivorsAndReplacesTheRest) {
  Engine engine;
  std::string error;
  ASSERT_TRUE(engine.Assets().AddScene("next", R"({"objects": [{"name": "fresh"}]})", &error))
      << error;
  ObjectRef kept = engine.CreateObject("pool");
  ObjectRef child = engine.CreateObject("segment", kept.Get());
  ObjectRef dropped = engine.CreateObject("menu");
  engine.KeepOnLoad(child.Get());  // keeping a child keeps its root
  ASSERT_TRUE(engine.LoadScene("next"));
  // A failed load returns false and must leave the load of "next" requested just before it in
  // force. The swap is checked after a frame has run.
  EXPECT_FALSE(engine.LoadScene("missing"));
  engine.RunFrame(kFrame);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(child);
  EXPECT_FALSE(dropped);
  EXPECT_NE(engine.Find("fresh"), nullptr);
  EXPECT_EQ(engine.SceneName(), "next");
}

TEST(Hooks, FindSeesOnlyActiveObjects) {
  Engine engine;
  GameObject* a = engine.CreateObject("a");
  engine.CreateObject("target", a);
  EXPECT_NE(engine.Find("target"), nullptr);
  // The target's own flag is unchanged here; it drops out of Find because its parent is inactive.
  a->SetActive(false);
  EXPECT_EQ(engine.Find("target"), nullptr);
}

}  // namespace
}  // namespace md::test
