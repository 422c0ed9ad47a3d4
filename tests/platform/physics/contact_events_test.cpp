// Contact and trigger hooks: who hears of a touch, when, how often, and where
// the one contact point lies on the runner's box.
#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

namespace md::test {
namespace {

TEST_F(PhysicsTest, RidingMovingGroundPairsEachBeginWithOneEndAndNoFlicker) {
  std::vector<GameObject*> tiles;
  for (int i = 0; i < 10; ++i)
    tiles.push_back(Box("tile", {0, -0.5f, -5.f + 10.f * i}, {10, 1, 10}));
  MakeRunner({0, 0, 0});
  for (int step = 0; step < 100; ++step) {
    for (GameObject* t : tiles) t->GetTransform().Translate({0, 0, -0.5f});
    Steps(1);
  }
  const HookLog& mine = Log(heroBox);
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(mine.Count('B', tiles[i]), 1);
    EXPECT_LE(mine.Count('E', tiles[i]), mine.Count('B', tiles[i]));
  }
  // The runner passed five tile boundaries: five new tiles met, five left.
  EXPECT_EQ(mine.Count('B'), 7);  // the two it started on, then five more
  EXPECT_EQ(mine.Count('E'), 5);
  // Each tile is met before the one behind it is left.
  int touching = 0, least = 99;
  for (const HookLog::Entry& e : mine.entries) {
    touching += e.kind == 'B' ? 1 : (e.kind == 'E' ? -1 : 0);
    if (e.kind == 'E') least = std::min(least, touching);
  }
  EXPECT_GE(least, 1) << "the runner was left standing on nothing between two tiles";
  // Every new tile reads as landing: the point is on the bottom face.
  for (const HookLog::Entry& e : mine.entries) {
    if (e.kind != 'B') continue;
    EXPECT_NEAR(heroCollider->ToLocalPoint(e.point).y, -1, 1e-3f);
  }
  // The object that carries the body heard exactly the same.
  EXPECT_EQ(Log(hero).entries.size(), mine.entries.size());
}

struct FaceCase {
  const char* name;
  Vec3 boxCenter, boxSize, boxStepMove;  // the box moves this much before each step
  Vec3 runnerVelocity;
  int axis;    // local axis of the runner's box that the point lies on
  float face;  // the face's local coordinate on it
};

class ContactFaceTable : public PhysicsTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(ContactFaceTable, PointLiesOnTheFaceTheBoxCameThrough) {
  const FaceCase& c = GetParam();
  Box("ground", {0, -0.5f, 0}, {20, 1, 400});
  GameObject* box = Box("box", c.boxCenter, c.boxSize);
  MakeRunner({0, 0, 0}, /*gravity=*/false);
  body->SetVelocity(c.runnerVelocity);
  const HookLog::Entry* begin = nullptr;
  for (int i = 0; i < 50 && !begin; ++i) {
    box->GetTransform().Translate(c.boxStepMove);
    Steps(1);
    for (const HookLog::Entry& e : Log(heroBox).entries)
      if (e.kind == 'B' && e.otherId == box->Id()) begin = &e;
  }
  ASSERT_NE(begin, nullptr);
  Vec3 local = heroCollider->ToLocalPoint(begin->point);
  EXPECT_NEAR(local[c.axis], c.face, 1e-3f);
  for (int j = 0; j < 3; ++j) {
    if (j == c.axis) continue;
    EXPECT_LE(std::fabs(local[j]), (j == 1 ? 1.f : 0.5f) + 1e-3f) << "axis " << j;
  }
  EXPECT_EQ(Feet().z, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactFaceTable,
    ::testing::Values(
        // A step onto a raised platform from the side of it reads as a side hit.
        FaceCase{"SideWall", {1.6f, 2, 0}, {1, 4, 40}, {-0.05f, 0, 0}, {}, 0, 0.5f},
        // A train coming head-on: the front face, though push-out is sideways or up.
        FaceCase{"HeadOn", {0, 2, 6}, {3, 4, 2}, {0, 0, -0.4f}, {}, 2, 0.5f},
        // A thin barrier that crosses the whole runner within one step.
        FaceCase{"ThinBarrierInOneStep", {0, 0.5f, 3}, {3, 1, 0.2f}, {0, 0, -3.7f}, {}, 2, 0.5f},
        // A box whose top is flush with the ground slides under the runner: a landing.
        FaceCase{
            "FlushBoxSlidesUnder", {0, -0.5f, 4}, {3, 1, 3}, {0, 0, -0.5f}, {0, -0.01f, 0}, 1, -1}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ATriggerIsEnteredOncePerTouchAndNeverPushes) {
  MakeRunner({0, 0, 0}, /*gravity=*/false);
  GameObject* coin = Box("coin", {0, 1, 5}, {1, 1, 1}, /*trigger=*/true);
  auto pass = [&](float perStep) {
    coin->GetTransform().SetLocalPosition({0, 1, 5});
    for (int i = 0; i < 40; ++i) {
      coin->GetTransform().Translate({0, 0, -perStep});
      Steps(1);
      ASSERT_EQ(Feet(), Vec3(0, 0, 0));
    }
  };
  pass(0.3f);
  EXPECT_EQ(Log(heroBox).Count('T', coin), 1);
  EXPECT_EQ(Log(hero).Count('T', coin), 1);
  EXPECT_EQ(Log(coin).Count('T', heroBox), 1);
  // Faster than the runner is deep: passes it within one step, still counted.
  pass(4.f);
  EXPECT_EQ(Log(heroBox).Count('T', coin), 2);
  // A kinematic body (a flight) still collects.
  body->isKinematic = true;
  pass(0.3f);
  EXPECT_EQ(Log(heroBox).Count('T', coin), 3);
  EXPECT_EQ(Log(heroBox).Count('B') + Log(heroBox).Count('E'), 0);
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersLeaveTheWorld) {
  GameObject* upper = Box("upper", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* lower = Box("lower", {0, -10.5f, 0}, {10, 1, 10});
  MakeRunner({0, 0, 0});
  Steps(2);
  ASSERT_EQ(Log(heroBox).Count('B', upper), 1);

  upper->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(Log(heroBox).Count('E', upper), 1);
  EXPECT_EQ(Log(upper).Count('E', heroBox), 1);
  Steps(150);
  EXPECT_NEAR(Feet().y, -10, 1e-3f);
  EXPECT_EQ(Log(heroBox).Count('B', lower), 1);

  // Destroyed while stood on: the end still comes, without the collider.
  engine.Destroy(lower);
  engine.RunFrameSeconds(0.02);
  engine.RunFrameSeconds(0.02);
  const HookLog::Entry* end = Log(heroBox).Last('E');
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->other, nullptr);

  // An inactive object holds nothing up; active again, it does.
  upper->GetComponent<BoxCollider>()->SetEnabled(true);
  upper->SetActive(false);
  hero->GetTransform().SetPosition({0, 0.05f, 0});
  body->SetVelocity({});
  Steps(5);
  EXPECT_LT(Feet().y, 0);
  upper->SetActive(true);
  hero->GetTransform().SetPosition({0, 0.05f, 0});
  body->SetVelocity({});
  Steps(5);
  EXPECT_NEAR(Feet().y, 0, 1e-4f);
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesItsBoxStatic) {
  // A display-only character loses its body so that it does not fall.
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  MakeRunner({0, 0, 0});
  Steps(2);
  ASSERT_EQ(Log(heroBox).Count('B', ground), 1);
  hero->RemoveComponent(body);
  hero->GetTransform().SetPosition({0, 3, 0});
  Steps(20);
  EXPECT_EQ(Feet().y, 3);
  EXPECT_EQ(heroCollider->AttachedBody(), nullptr);
  EXPECT_EQ(Log(heroBox).Count('E', ground), 1);
  EXPECT_EQ(world.BodyCount(), 0u);
}

TEST(PhysicsAdoption, AWorldMadeAfterTheSceneTakesItsEnabledColliders) {
  Engine engine;
  GameObject* hero = engine.CreateObject("Hero");
  hero->AddComponent<PhysicsBody>();
  auto* heroBox = engine.CreateObject("myCollider", hero)->AddComponent<BoxCollider>();
  engine.CreateObject("ground")->AddComponent<BoxCollider>();
  engine.CreateObject("off")->AddComponent<BoxCollider>()->SetEnabled(false);
  PhysicsWorld world(engine);
  EXPECT_EQ(world.ColliderCount(), 2u);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_NE(heroBox->AttachedBody(), nullptr);
}

TEST(PhysicsTeardown, EitherTheEngineOrTheWorldMayGoFirst) {
  for (bool engineFirst : {false, true}) {
    auto engine = std::make_unique<Engine>();
    auto world = std::make_unique<PhysicsWorld>(*engine);
    engine->SetService<PhysicsWorld>(world.get());
    GameObject* hero = engine->CreateObject("Hero");
    hero->AddComponent<PhysicsBody>();
    engine->CreateObject("myCollider", hero)->AddComponent<BoxCollider>();
    engine->CreateObject("ground")->AddComponent<BoxCollider>();
    world->Step(0.02f);
    if (engineFirst) engine.reset();
    world.reset();
    engine.reset();
  }
}

TEST_F(PhysicsTest, LayersThatDoNotMeetPassThrough) {
  GameObject* night = Box("night", {0, -0.5f, 0}, {10, 1, 10});
  night->SetLayer(engine.Layers().Find("KVT-Night"));
  Box("ground", {0, -5.5f, 0}, {10, 1, 10});
  world.SetLayerCollision(engine.Layers().Find("KVT-Hero"), engine.Layers().Find("KVT-Night"),
                          false);
  MakeRunner({0, 0.5f, 0});
  Steps(100);
  EXPECT_NEAR(Feet().y, -5, 1e-3f);
  EXPECT_EQ(Log(night).entries.size(), 0u);
}

TEST_F(PhysicsTest, StaticBoxesNeverPairWithEachOther) {
  GameObject* a = Box("a", {0, 0, 0}, {2, 2, 2});
  GameObject* b = Box("b", {0.5f, 0, 0}, {2, 2, 2});
  for (int i = 0; i < 5; ++i) {
    b->GetTransform().Translate({0, 0, -0.1f});
    Steps(1);
  }
  EXPECT_TRUE(Log(a).entries.empty());
  EXPECT_TRUE(Log(b).entries.empty());
  EXPECT_EQ(world.PairCount(), 0u);
}

}  // namespace
}  // namespace md::test
