/*
 * Drives the loading screen's controller frame by frame, with progress set by hand and once with a
 * real segment pool. CallStart publishes the two pools in Modules and asks for the shader warm-up;
 * a second later the pool's build starts and CheckProgress begins to follow it. The bar shows the
 * slower of pool and warm-up. Once it is full the closing effect is called, and a little over a
 * second later MainGame opens with the pools carried along. The pool references in Modules are
 * static, so the fixture clears them after each test.
 */
#include <algorithm>
#include <cmath>

#include "tests/support/modules_fixture.h"
#include "flow/load_controller.h"
#include "platform/render/shader_warm_up.h"
#include "state/segment_pool_build.h"
#include "world/create_pool_terrains.h"
#include "world/terrain_information.h"

namespace md::test {
namespace {

// A pool whose progress the test sets by hand.
class FakePool : public Component, public SegmentPoolBuild {
  MD_COMPONENT(FakePool)
 public:
  void CallStart() override { ++starts; }
  float GetPercent() override { return percent; }
  int starts = 0;
  float percent = 0;
};

// Stands for the closing effect: counts the calls made through its operation name.
class FakeEffect : public Component {
  MD_COMPONENT(FakeEffect)
 public:
  static void Describe(TypeBuilder<FakeEffect>& t) {
    // The controller calls the effect by this name, so the text must match exactly.
    t.Operation("CallClose", &FakeEffect::CallClose);
  }
  void CallClose() { ++closes; }
  int closes = 0;
};

// Stands for the renderer: its warm-up goes as far as the test says.
struct FakeWarmUp : ShaderWarmUp {
  // Counted so that a test can show the warm-up is asked for once only.
  void RequestWarmUp() override { ++requests; }
  float WarmUpProgress() const override { return progress; }
  int requests = 0;
  float progress = 0;
};

// Red, green and blue all differ between the ends, so a swapped end or channel shows. At a share
// of 0.25 the blend is red 0.75, green 0.625 and blue 0.0625.
constexpr Color kStart{1, 0.5f, 0, 1};
constexpr Color kEnd{0, 1, 0.25f, 1};

// Builds the screen by hand and wires the controller's fields. The pool gets no builder here; each
// test adds the one it needs.
struct LoadingScreen : ModulesFixture {
  LoadingScreen() {
    std::string error;
    // NextScene needs a scene of this name to open; the World object in it lets a test see that it
    // really loaded.
    EXPECT_TRUE(engine.Assets().AddScene("MainGame", R"({"objects": [{"name": "World"}]})", &error))
        << error;
    pool = engine.CreateObject("PoolTerrains");
    others = engine.CreateObject("PoolOthers");
    screen = engine.CreateObject("Loading");
    bar = engine.CreateObject("Bar", screen)->AddComponent<UiPicture>();
    GameObject* effectObject = engine.CreateObject("Effect", screen);
    // Starts inactive so that a test can see the controller switch it on.
    effectObject->SetActive(false);
    effect = effectObject->AddComponent<FakeEffect>();
    controller = screen->AddComponent<LoadController>();
    controller->poolTerrains = pool;
    controller->poolOthers = others;
    controller->imgProgress = bar;
    controller->colorStart = kStart;
    controller->colorEnd = kEnd;
    controller->effectPanel = effectObject;
  }
  ~LoadingScreen() override {
    Modules::poolTerrains = nullptr;
    Modules::poolOthers = nullptr;
  }

  // Rounds instead of truncating, since a product such as seconds * 60 may fall just below a whole
  // number and lose a frame; 0.05 s is 3 frames.
  void RunSeconds(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
      engine.RunFrame(100);
  }
  static void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
    EXPECT_NEAR(got.a, want.a, 1e-4f);
  }

  GameObject* pool = nullptr;
  GameObject* others = nullptr;
  GameObject* screen = nullptr;
  UiPicture* bar = nullptr;
  FakeEffect* effect = nullptr;
  LoadController* controller = nullptr;
};

TEST_F(LoadingScreen, BarFollowsThePoolAndTheGameOpensOnlyWhenFull) {
  FakePool* builder = pool->AddComponent<FakePool>();
  controller->CallStart();
  EXPECT_EQ(Modules::poolTerrains.Get(), pool);
  EXPECT_EQ(Modules::poolOthers.Get(), others);

  // 57 frames leave the pool untouched, and 6 more pass the one-second mark.
  RunSeconds(0.95);
  EXPECT_EQ(builder->starts, 0) << "the pool waits a second";
  RunSeconds(0.1);
  EXPECT_EQ(builder->starts, 1);

  // Each reading sets the fill and blends the colour at it.
  for (float share : {0.25f, 0.6f}) {
    builder->percent = share;
    // Three frames are enough for the next progress check to read the new share.
    RunSeconds(0.05);
    EXPECT_FLOAT_EQ(bar->fillAmount, share);
    ExpectColor(bar->color, Lerp(kStart, kEnd, share));
  }

  // A slow pool is waited for, however long it takes.
  RunSeconds(30);
  EXPECT_EQ(engine.SceneName(), "");
  EXPECT_EQ(effect->closes, 0);
  EXPECT_FALSE(effect->Object().ActiveSelf());

  builder->percent = 1;
  RunSeconds(0.05);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  ExpectColor(bar->color, kEnd);
  EXPECT_TRUE(effect->Object().ActiveSelf());
  EXPECT_EQ(effect->closes, 1);
  EXPECT_FALSE(controller->IsCallPending("CheckProgress")) << "no checks once full";

  // Together with the next wait this encloses the delay: the old scene is still there 1.15 s after
  // the pool was full, and MainGame is open by 1.3 s.
  RunSeconds(1.1);
  EXPECT_EQ(engine.SceneName(), "") << "the closing effect plays first";
  RunSeconds(0.15);
  EXPECT_EQ(engine.SceneName(), "MainGame");
  EXPECT_NE(engine.Find("World"), nullptr);
  // The screen is gone with its children, so bar, effect and controller must not be used from here
  // on. The builder sits on the pool, which was kept, and can still be read.
  EXPECT_EQ(engine.Find("Loading"), nullptr);
  // The pools came along, still reachable through the record.
  EXPECT_EQ(Modules::poolTerrains.Get(), pool);
  EXPECT_EQ(Modules::poolOthers.Get(), others);
  EXPECT_EQ(builder->starts, 1);
}

TEST_F(LoadingScreen, TheSegmentPoolFillsTheBarOneCopyPerStep) {
  GameObject* segment = engine.CreateTemplateObject("Segment", nullptr);
  segment->AddComponent<TerrainInformation>()->codeTerrain = "A";
  auto* builder = pool->AddComponent<CreatePoolTerrains>();
  builder->listTypeTerrain = {segment->Ref()};
  // Twenty entries of one code ask for twenty copies of the single segment, each worth 0.05 of the
  // bar.
  builder->listSceneTerrain = {ListCodeTerrain(std::vector<std::string>(20, "A"))};
  controller->CallStart();
  RunSeconds(1.0);
  // 0.2 s more is ten physics steps: half the pool, and the bar shows it.
  RunSeconds(0.2);
  // The tolerance of 0.1 allows two copies either way, for physics steps that do not line up with
  // frames.
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.1f);
  EXPECT_GT(bar->fillAmount, 0);
  EXPECT_LT(bar->fillAmount, 1);
  // 0.5 s in all is about 25 physics steps, more than the 20 copies need.
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  RunSeconds(1.3);
  ASSERT_EQ(engine.SceneName(), "MainGame");
  ASSERT_EQ(Modules::poolTerrains.Get(), pool);
  EXPECT_EQ(pool->ChildCount(), 20u) << "the copies came along with their pool";
}

// A pool object without a builder counts as full at the first check, so the screen cannot hang on
// it.
TEST_F(LoadingScreen, WithoutABuilderThereIsNothingToWaitFor) {
  controller->CallStart();
  RunSeconds(1.1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_EQ(effect->closes, 1);
  RunSeconds(1.3);
  EXPECT_EQ(engine.SceneName(), "MainGame");
  EXPECT_EQ(Modules::poolTerrains.Get(), pool);
}

TEST_F(LoadingScreen, TheBarAlsoWaitsForTheRenderersWarmUp) {
  FakeWarmUp warmUp;
  engine.SetService<ShaderWarmUp>(&warmUp);
  FakePool* builder = pool->AddComponent<FakePool>();
  controller->CallStart();
  EXPECT_EQ(warmUp.requests, 1) << "asked for as the screen starts, before the pool";
  RunSeconds(1.1);
  builder->percent = 1;
  warmUp.progress = 0.4f;
  // The pool stands at 1 and the warm-up at 0.4, so the bar must stay at 0.4 and the effect must
  // wait.
  RunSeconds(5);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f) << "the slower of the two shows";
  EXPECT_EQ(effect->closes, 0);
  warmUp.progress = 1;
  RunSeconds(0.05);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_EQ(effect->closes, 1);
  RunSeconds(1.3);
  EXPECT_EQ(engine.SceneName(), "MainGame");
  EXPECT_EQ(warmUp.requests, 1);
  // The warm-up is local to this test while the engine belongs to the fixture, so the engine must
  // let go of it first.
  engine.SetService<ShaderWarmUp>(nullptr);
}

TEST_F(LoadingScreen, NextSceneCancelsWhatIsStillScheduled) {
  engine.KeepOnLoad(screen);  // so the controller outlives the load and can be asked
  controller->CallLater("CheckProgress", 5);
  controller->CallLater("CallRun", 5);
  controller->NextScene();
  EXPECT_FALSE(controller->IsAnyCallPending());
  RunSeconds(0.05);
  EXPECT_EQ(engine.SceneName(), "MainGame");
}

// Holder goes with the old scene and would take a child along, so the pool must leave its parent
// to be kept.
TEST_F(LoadingScreen, PoolsAuthoredUnderAnotherObjectStillSurvive) {
  GameObject* holder = engine.CreateObject("Holder");
  pool->SetParent(holder);
  controller->CallStart();
  controller->NextScene();
  RunSeconds(0.05);
  ASSERT_NE(Modules::poolTerrains.Get(), nullptr);
  EXPECT_EQ(engine.Find("Holder"), nullptr);
}

// The fixture's controller has the same pool but is neither called nor told to start itself; had
// it run too, the count would be 2.
TEST_F(LoadingScreen, StartsItselfOnlyWhenAsked) {
  FakePool* builder = pool->AddComponent<FakePool>();
  GameObject* second = engine.CreateObject("Second");
  auto* selfStarting = second->AddComponent<LoadController>();
  selfStarting->poolTerrains = pool;
  selfStarting->startOnStart = true;
  RunSeconds(1.05);
  EXPECT_EQ(builder->starts, 1) << "only the self-starting screen ran";
}

}  // namespace
}  // namespace md::test
