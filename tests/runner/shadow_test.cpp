/*
 * Checks a character's ground shadow in a small physics scene: a box as the ground, a page object,
 * and a hero under it that carries the shadow component. The fixture fills the global Modules
 * fields; the test then moves the hero or changes the game status, runs frames so the component
 * can react, and reads shadowShow for place, parent and visibility.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "runner/runner_dressing_types.h"
#include "runner/shadow_fixed.h"
#include "state/modules.h"

namespace md::test {
namespace {

struct Shadow : ::testing::Test {
  Shadow() : world(engine) {
    RegisterRunnerDressingTypes(engine.Types());
    engine.SetService<PhysicsWorld>(&world);
    engine.AddSystem(&world);
    Modules::engine = &engine;
    GameObject* ground = engine.CreateObject("Ground");
    // Centred at y = -0.5 and 1 high, the box has its top at y = 0; 10 wide, it ends at x = 5, so
    // x = 40 is off it.
    ground->GetTransform().SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
    page = engine.CreateObject("Page");
    Modules::containMainGame = page;
    blob = engine.CreateTemplateObject("Blob", nullptr);
    hero = engine.CreateObject("Hero", page);
    GameObject* probe = engine.CreateObject("Probe", hero);
    probe->GetTransform().SetLocalPosition({0, 1, 0});
    shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = blob;
    shadow->pointRaycast = probe;
  }
  ~Shadow() override {
    // Modules outlives the fixture, so its pointers must not stay set once engine and page are
    // gone.
    Modules::engine = nullptr;
    Modules::containMainGame = nullptr;
    Modules::statusGame = StatusGame::menu;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrameSeconds(0.02);
  }
  // Declared before world, which is built from it and so must be destroyed first.
  Engine engine;
  PhysicsWorld world;
  GameObject* page;
  GameObject* blob;
  GameObject* hero;
  ShadowFixed* shadow;
};

TEST_F(Shadow, LiesJustAboveTheGroundUnderThePageAndHidesWithoutGround) {
  hero->GetTransform().SetLocalPosition({1, 3, 0});  // in the air: the shadow stays on the ground
  Frames(2);
  GameObject* s = shadow->shadowShow.Get();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Parent(), page);
  EXPECT_NEAR(s->GetTransform().Position().y, 0.1f, 1e-4f);
  EXPECT_NEAR(s->GetTransform().Position().x, 1, 1e-4f);

  hero->GetTransform().SetLocalPosition({40, 0, 0});  // over nothing
  Frames(1);
  EXPECT_FALSE(s->ActiveSelf());
  hero->GetTransform().SetLocalPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(s->ActiveSelf());
  EXPECT_EQ(shadow->shadowShow.Get(), s) << "one instance for the character's life";

  Modules::statusGame = StatusGame::bonusEffect;
  Frames(1);
  EXPECT_FALSE(s->ActiveSelf());

  Modules::statusGame = StatusGame::play;
  // The raw pointer s cannot tell that its object is gone; this reference turns false.
  ObjectRef old = s;
  shadow->RemoveShadow();
  engine.RunFrameSeconds(0.02);
  EXPECT_FALSE(old) << "removed with RemoveShadow";
  Frames(1);
  EXPECT_TRUE(shadow->shadowShow) << "and made again while the page shows";
}

}  // namespace
}  // namespace md::test
