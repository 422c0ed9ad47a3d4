// A runner built as the character templates build it, on a road, with the
// shared record's fields it touches saved and restored around each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_player.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "runner/barrier_information.h"
#include "runner/hero_controller.h"
#include "state/modules.h"

namespace md::test {

// The shared record's fields the runner reads and writes, restored after
// each test.
struct SavedRecord {
  // The initialisers copy the record when the object is constructed, so it must be created before
  // a test changes anything.
  StatusGame statusGame = Modules::statusGame;
  std::string gameGuide = Modules::gameGuide;
  int stepGuide = Modules::stepGuide;
  bool useBonus = Modules::useBonus, useJumper = Modules::useJumper, useRocket = Modules::useRocket,
       useCable = Modules::useCable, usePower = Modules::usePower, useSkis = Modules::useSkis,
       useMagnet = Modules::useMagnet, allowUseHoverbike = Modules::allowUseHoverbike;
  int distanceEnemy = Modules::distanceEnemy, timeFarEnemy = Modules::timeFarEnemy;
  float speedAddMoreUse = Modules::speedAddMoreUse, speedSlowCollider = Modules::speedSlowCollider,
        speedGame = Modules::speedGame;
  // The last three fields are cleared rather than restored, because they refer to the test's
  // engine or to objects in it. A new field that the runner writes needs a line both here and
  // above, or its value leaks into later tests.
  ~SavedRecord() {
    Modules::statusGame = statusGame;
    Modules::gameGuide = gameGuide;
    Modules::stepGuide = stepGuide;
    Modules::useBonus = useBonus;
    Modules::useJumper = useJumper;
    Modules::useRocket = useRocket;
    Modules::useCable = useCable;
    Modules::usePower = usePower;
    Modules::useSkis = useSkis;
    Modules::useMagnet = useMagnet;
    Modules::allowUseHoverbike = allowUseHoverbike;
    Modules::distanceEnemy = distanceEnemy;
    Modules::timeFarEnemy = timeFarEnemy;
    Modules::speedAddMoreUse = speedAddMoreUse;
    Modules::speedSlowCollider = speedSlowCollider;
    Modules::speedGame = speedGame;
    Modules::mainCharacter = nullptr;
    Modules::containMesItems = nullptr;
    Modules::engine = nullptr;
  }
};

// The clip has a name, a length and a wrap mode but no curves: these tests depend on when a clip
// ends, not on how it looks.
inline AnimationClipRef MakeClip(const char* name, float length, WrapMode wrap) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->wrap = wrap;
  return clip;
}

// A runner built as the character templates build it: a body with a 0.9 ×
// 1.8 × 0.8 box standing on a road, tuned as the game is.
struct HeroTest : ::testing::Test {
  HeroTest() {
    RegisterPhysicsTypes(engine.Types());
    // The world is registered twice: as a service that components can look up, and as a system
    // that the engine runs. Both come before the first collider is created.
    engine.SetService<PhysicsWorld>(&physics);
    engine.AddSystem(&physics);
    Modules::engine = &engine;
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "NO";
    Modules::stepGuide = 0;
    Modules::useBonus = Modules::useJumper = Modules::useRocket = Modules::useCable = false;
    Modules::usePower = Modules::useSkis = Modules::useMagnet = false;
    Modules::distanceEnemy = 2;
    Modules::speedAddMoreUse = 1;
    Modules::speedSlowCollider = 0.5f;
    Modules::speedGame = 0.78f;

    GameObject* road = engine.CreateObject("Road");
    road->SetLayer(engine.Layers().Find("KVT-Terrain"));
    auto* roadBox = road->AddComponent<BoxCollider>();
    // A box 1 high centred at -0.5 puts the road's surface at y = 0, the height the tests expect
    // after a landing.
    roadBox->center = {0, -0.5f, 0};
    roadBox->size = {30, 1, 400};

    runner = engine.CreateObject("Runner");
    // Kept inactive while it is put together, so the hero becomes active only when its clips and
    // references are set.
    runner->SetActive(false);
    body = runner->AddComponent<PhysicsBody>();
    body->gravity = {0, -40, 0};
    GameObject* box = engine.CreateObject("MyCollider", runner);
    // Half the box's 1.8 height, so the runner's position is at its feet. The roll test reads the
    // height from this object's y scale.
    box->GetTransform().SetLocalPosition({0, 0.9f, 0});
    box->GetTransform().SetLocalScale({0.9f, 1.8f, 0.8f});
    box->AddComponent<BoxCollider>();
    GameObject* ray = engine.CreateObject("PointCheckRay", runner);
    ray->GetTransform().SetLocalPosition({0, 1, 0});
    player = runner->AddComponent<ClipPlayer>();
    hero = runner->AddComponent<HeroController>();
    hero->aniHero = player;
    hero->myCollider = box;
    hero->pointCheckRay = ray;
    // Moves come only from the tests' own calls, not from an input device.
    hero->readInput = false;
    // The lane tests count frames against this speed, so a new value also shifts their limits.
    hero->speedMoveLeftRight = 16;
    hero->speedMoveBack = 8;
    hero->jumpNormalHeight = 2.5f;
    hero->speedJumpNormal = 4.5f;
    hero->aniRunNormal = MakeClip("run", 1.2f, WrapMode::kLoop);
    hero->aniLeftNormal = MakeClip("left", 0.3f, WrapMode::kOnce);
    hero->aniRightNormal = MakeClip("right", 0.3f, WrapMode::kOnce);
    // With a single clip in the list, whichever entry is chosen has the same known length.
    hero->aniJumpNormal = {MakeClip("jump", 3.4f, WrapMode::kOnce)};
    hero->aniDownNormal = {MakeClip("roll", 2.25f, WrapMode::kOnce)};
    hero->aniCallSkis = MakeClip("callSkis", 0.3f, WrapMode::kOnce);
    hero->aniRunSkis = MakeClip("runSkis", 1.6f, WrapMode::kLoop);
    hero->aniDieFront = MakeClip("dieFront", 3, WrapMode::kOnce);
    hero->aniDieBackScene = MakeClip("dieBackScene", 3.6f, WrapMode::kOnce);
    runner->SetActive(true);
    Modules::mainCharacter = runner;
    // The hero gets a first frame before ReStart, then ten more to settle on the road before the
    // test body begins.
    Frames(1);
    hero->ReStart();
    Frames(10);
  }

  void Frames(int n, double seconds = 1 / 60.0) {
    for (int i = 0; i < n; ++i) engine.RunFrameSeconds(seconds);
  }
  // Frames until `done` or a limit; returns the frames run.
  template <class Fn>
  int Until(Fn done, int limit = 600) {
    // The condition is tested before the first frame, so one already true returns 0. Reaching the
    // limit is not reported as a failure: the caller has to check the state or the count
    // afterwards.
    int n = 0;
    while (!done() && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
  Vec3 Pos() const { return runner->GetTransform().Position(); }

  // A barrier box, its record on the same object.
  GameObject* Barrier(const char* name, Vec3 at, Vec3 size, TypeBarrier type, TypeFalling falling) {
    GameObject* o = engine.CreateObject(name);
    o->SetLayer(engine.Layers().Find("KVT-Barrier"));
    o->GetTransform().SetPosition(at);
    auto* c = o->AddComponent<BoxCollider>();
    // Lifts the box by half its height, so `at` is the middle of its base. At y = 1.9 with height
    // 1.2 it spans 1.9 to 3.1.
    c->center = {0, size.y / 2, 0};
    c->size = size;
    auto* b = o->AddComponent<BarrierInformation>();
    b->typeBarrier = type;
    b->typeFalling = falling;
    return o;
  }

  // Must stay the first member: it copies the record before the constructor body changes it, and
  // it is destroyed last, after the engine and the physics world.
  SavedRecord saved;
  Engine engine;
  // Built from the engine, so it has to be declared after it.
  PhysicsWorld physics{engine};
  // These point to an object and components created through the engine; the fixture does not
  // delete them.
  GameObject* runner = nullptr;
  PhysicsBody* body = nullptr;
  ClipPlayer* player = nullptr;
  HeroController* hero = nullptr;
};

}  // namespace md::test
