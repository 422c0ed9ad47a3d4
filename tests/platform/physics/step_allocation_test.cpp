// Once the world has grown to the scene's size, a step allocates nothing:
// not while boxes move, switch on and off, or the runner lands and collects.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "tests/support/counting_allocator.h"

namespace md {
namespace {

// Counts hook calls while one test runs a scene of 300 scrolling boxes and a runner, and compares
// the allocation counter before and after. The scene is built and warmed up first, so that only
// later growth would show. Boxes and runner both carry the counter, so hook calls to either side
// fall within the measured steps.
class Counter : public Component {
  MD_COMPONENT(Counter)
 public:
  int hooks = 0;
  void OnContactBegin(const Contact&) override { ++hooks; }
  void OnContactEnd(const Contact&) override { ++hooks; }
  void OnTriggerEnter(Collider&) override { ++hooks; }
};

TEST(PhysicsAllocation, StepsAfterWarmUpAllocateNothing) {
  Engine engine;
  PhysicsWorld world(engine);
  engine.SetService<PhysicsWorld>(&world);
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = engine.CreateObject("box");
    o->GetTransform().SetLocalPosition(
        {static_cast<float>(i % 3 - 1) * 5, i % 5 == 0 ? 1.f : -0.5f, 2.f * i});
    // Every fifth box is a trigger cube at the runner's height; the others are slabs with their
    // top at y = 0.
    auto* b = o->AddComponent<BoxCollider>();
    b->size = i % 5 == 0 ? Vec3{1, 1, 1} : Vec3{5, 1, 4};
    b->isTrigger = i % 5 == 0;
    o->AddComponent<Counter>();
    boxes.push_back(o);
  }
  GameObject* hero = engine.CreateObject("Hero");
  auto* counter = hero->AddComponent<Counter>();
  auto* body = hero->AddComponent<PhysicsBody>();
  GameObject* heroBox = engine.CreateObject("myCollider", hero);
  heroBox->GetTransform().SetLocalPosition({0, 1, 0});
  heroBox->AddComponent<BoxCollider>()->size = {1, 2, 1};
  std::vector<Collider*> found;
  // Room for more than the 301 colliders, so the overlap results never make this vector grow.
  found.reserve(512);

  // The step count restarts at 0 in each run, so the measured run repeats the warm-up's pattern of
  // switches and pushes.
  auto run = [&](int steps) {
    for (int s = 0; s < steps; ++s) {
      for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->GetTransform().Translate({0, 0, -0.3f});
        // These are the boxes at x = -5, so the runner's own lane stays enabled. In 200 steps each
        // switches 8 times and ends as it began.
        if (i % 3 == 0 && s % 25 == 0) {
          auto* c = boxes[i]->GetComponent<BoxCollider>();
          c->SetEnabled(!c->Enabled());
        }
      }
      if (s % 30 == 0) body->AddVelocityChange({0, -10, 0});
      world.Step(0.02f);
      RaycastHit hit;
      world.Raycast({.origin = hero->GetTransform().Position() + Vec3(0, 1, 0),
                     .direction = {0, -1, 0},
                     .ignore = hero},
                    &hit);
      world.OverlapSphere(hero->GetTransform().Position(), 15, found);
    }
  };
  run(200);  // warm-up: the arrays grow to the scene's size
  const long before = test::gAllocations.load();
  ASSERT_GT(before, 0) << "the counting allocator is not in use";
  run(400);
  EXPECT_EQ(test::gAllocations.load() - before, 0);
  EXPECT_GT(counter->hooks, 0) << "the runner should have touched things";
}

}  // namespace
}  // namespace md
