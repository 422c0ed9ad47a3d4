// A small world for physics tests: an engine with the physics service, a
// runner (a body on a root object, its box on a child, as characters are
// built) and helpers for static boxes. Every object records its hooks.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace md::test {

class HookLog : public Component {
  MD_COMPONENT(HookLog)
 public:
  struct Entry {
    char kind;  // 'B' begin, 'E' end, 'T' trigger enter
    ObjectId otherId;
    Vec3 point, normal;
    Collider* collider;  // the receiving side's collider (begin and end)
    Collider* other;     // null in an end event once the other collider is gone
  };
  std::vector<Entry> entries;

  void OnContactBegin(const Contact& c) override {
    entries.push_back({'B', c.otherObject, c.point, c.normal, c.collider, c.other});
  }
  void OnContactEnd(const Contact& c) override {
    entries.push_back({'E', c.otherObject, c.point, c.normal, c.collider, c.other});
  }
  void OnTriggerEnter(Collider& other) override {
    entries.push_back({'T', other.Object().Id(), {}, {}, nullptr, &other});
  }
  int Count(char kind, const GameObject* other = nullptr) const {
    int n = 0;
    for (const Entry& e : entries)
      if (e.kind == kind && (!other || e.otherId == other->Id())) ++n;
    return n;
  }
  const Entry* Last(char kind) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->kind == kind) return &*it;
    return nullptr;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsTest() {
    engine.SetService<PhysicsWorld>(&world);
    engine.AddSystem(&world);
  }

  // A box on its own root object, centred at `center`.
  GameObject* Box(const char* name, Vec3 center, Vec3 size, bool trigger = false,
                  Vec3 eulerDegrees = {}) {
    GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetLocalPosition(center);
    o->GetTransform().SetLocalEulerAngles(eulerDegrees);
    o->AddComponent<HookLog>();
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }

  // The runner: body on "Hero" (feet at its origin), a 1 x 2 x 1 box on the
  // child "myCollider" whose centre is 1 above the feet.
  void MakeRunner(Vec3 feet, bool gravity = true) {
    hero = engine.CreateObject("Hero");
    hero->SetLayer(engine.Layers().Find("KVT-Hero"));
    hero->GetTransform().SetLocalPosition(feet);
    hero->AddComponent<HookLog>();
    body = hero->AddComponent<PhysicsBody>();
    body->useGravity = gravity;
    heroBox = engine.CreateObject("myCollider", hero);
    heroBox->SetLayer(hero->Layer());
    heroBox->GetTransform().SetLocalPosition({0, 1, 0});
    heroBox->AddComponent<HookLog>();
    heroCollider = heroBox->AddComponent<BoxCollider>();
    heroCollider->size = {1, 2, 1};
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
  Vec3 Feet() const { return hero->GetTransform().Position(); }
  static HookLog& Log(GameObject* o) { return *o->GetComponent<HookLog>(); }

  Engine engine;
  PhysicsWorld world{engine};
  GameObject* hero = nullptr;
  GameObject* heroBox = nullptr;
  PhysicsBody* body = nullptr;
  BoxCollider* heroCollider = nullptr;
};

}  // namespace md::test
