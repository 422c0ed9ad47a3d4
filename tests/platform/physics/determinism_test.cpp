// The same recorded sequence of frames, run twice from scratch, gives the
// same positions and the same hooks, bit for bit.
#include <cstring>

#include "tests/platform/physics/physics_fixture.h"

namespace md::test {
namespace {

// Scrolls its object's children toward the runner every physics step, as the
// track does, and switches every third child off and on now and then.
class Scroller : public Component {
  MD_COMPONENT(Scroller)
 public:
  float speed = 0.35f;
  int steps = 0;
  void PhysicsStep() override {
    ++steps;
    for (size_t i = 0; i < Object().ChildCount(); ++i) {
      GameObject* c = Object().Child(i);
      c->GetTransform().Translate({0, 0, -speed});
      if (i % 3 == 1 && steps % 40 == 0) c->SetActive(!c->ActiveSelf());
    }
  }
};

struct Trace {
  std::vector<float> numbers;
  std::vector<char> hooks;
};

Trace RunRecordedSequence() {
  Engine engine(7);
  PhysicsWorld world(engine);
  engine.SetService<PhysicsWorld>(&world);
  engine.AddSystem(&world);

  GameObject* track = engine.CreateObject("track");
  track->AddComponent<Scroller>();
  GameObject* road = engine.CreateObject("road", track);
  road->GetTransform().SetLocalPosition({0, -0.5f, 900});
  road->AddComponent<BoxCollider>()->size = {15, 1, 2000};
  for (float side : {-8.f, 8.f}) {
    GameObject* wall = engine.CreateObject("wall", track);
    wall->GetTransform().SetLocalPosition({side, 2, 900});
    wall->AddComponent<BoxCollider>()->size = {1, 5, 2000};
  }
  for (int i = 0; i < 60; ++i) {
    GameObject* o = engine.CreateObject("piece", track);
    float lane = static_cast<float>(i % 3 - 1) * 5;
    auto* box = o->AddComponent<BoxCollider>();
    if (i % 4 == 0) {  // roof to run on
      o->GetTransform().SetLocalPosition({lane, 1.5f, 10.f * i + 5});
      box->size = {3, 3, 12};
    } else if (i % 4 == 1) {  // barrier
      o->GetTransform().SetLocalPosition({lane, 0.5f, 8.f * i + 20});
      box->size = {3, 1, 0.5f};
    } else if (i % 4 == 2) {  // coin
      o->GetTransform().SetLocalPosition({lane, 1, 3.f * i});
      box->isTrigger = true;
    } else {  // ramp
      o->GetTransform().SetLocalPosition({lane, 0.5f, 12.f * i});
      o->GetTransform().SetLocalEulerAngles({-20, 0, 0});
      box->size = {3, 1, 8};
    }
  }
  GameObject* hero = engine.CreateObject("Hero");
  hero->GetTransform().SetLocalPosition({0, 6, 0});
  auto* log = hero->AddComponent<HookLog>();
  auto* body = hero->AddComponent<PhysicsBody>();
  body->gravity = {0, -25, 0};
  GameObject* heroBox = engine.CreateObject("myCollider", hero);
  heroBox->GetTransform().SetLocalPosition({0, 1, 0});
  heroBox->AddComponent<BoxCollider>()->size = {1, 2, 1};

  Trace trace;
  for (int frame = 0; frame < 600; ++frame) {
    // The game's own moves: lane changes written straight into x, a jump
    // written into y, a push down; frames of uneven length.
    Vec3 p = hero->GetTransform().Position();
    if (frame % 180 < 20) hero->GetTransform().SetPosition({p.x + 0.25f, p.y, p.z});
    if (frame % 180 >= 90 && frame % 180 < 110)
      hero->GetTransform().SetPosition({p.x - 0.25f, p.y, p.z});
    if (frame % 150 == 70) hero->GetTransform().SetPosition({p.x, p.y + 4, p.z});
    if (frame % 150 == 100) body->AddVelocityChange({0, -40, 0});
    engine.RunFrame(frame % 7 == 0 ? 400 : 100);
    Vec3 q = hero->GetTransform().Position();
    Vec3 v = body->Velocity();
    trace.numbers.insert(trace.numbers.end(), {q.x, q.y, q.z, v.x, v.y, v.z});
  }
  for (const HookLog::Entry& e : log->entries) {
    trace.hooks.push_back(e.kind);
    trace.numbers.insert(trace.numbers.end(),
                         {e.point.x, e.point.y, e.point.z, e.normal.x, e.normal.y, e.normal.z,
                          static_cast<float>(e.otherId.index)});
  }
  return trace;
}

TEST(PhysicsDeterminism, ARecordedSequenceReplaysBitForBit) {
  Trace first = RunRecordedSequence();
  Trace second = RunRecordedSequence();
  ASSERT_GT(first.hooks.size(), 10u) << "the sequence should touch things";
  ASSERT_EQ(first.hooks, second.hooks);
  ASSERT_EQ(first.numbers.size(), second.numbers.size());
  EXPECT_EQ(std::memcmp(first.numbers.data(), second.numbers.data(),
                        first.numbers.size() * sizeof(float)),
            0);
}

}  // namespace
}  // namespace md::test
