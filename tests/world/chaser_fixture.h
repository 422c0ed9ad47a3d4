// A chaser built as its template builds it (a clip player with its six clips,
// one model child), behind a runner whose controller only stands for the
// runner's state: the test moves it and sets its state, as the runner would,
// one physics step per frame.
#pragma once

#include <gtest/gtest.h>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_player.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "tests/runner/hero_fixture.h"
#include "tests/world/world_record_guard.h"
#include "world/enemy_controller.h"

namespace md::test {

// The shared record's fields the chaser reads that the world guard leaves.
struct ChaserRecordGuard {
  int distanceEnemy = Modules::distanceEnemy, timeSaveMe = Modules::timeSaveMe;
  float moreSpeedAni = Modules::moreSpeedAni, maxSpeedAni = Modules::maxSpeedAni;
  AudioClipRef audioPoNear = Modules::audioPoNear, audioPoFar = Modules::audioPoFar;
  ~ChaserRecordGuard() {
    Modules::distanceEnemy = distanceEnemy;
    Modules::timeSaveMe = timeSaveMe;
    Modules::moreSpeedAni = moreSpeedAni;
    Modules::maxSpeedAni = maxSpeedAni;
    Modules::audioPoNear = audioPoNear;
    Modules::audioPoFar = audioPoFar;
    Modules::createEnemyLeft = nullptr;
  }
};

// A chaser as its template builds it: the six clips and one model child.
inline EnemyController* MakeTestChaser(Engine& engine, const char* name, float zNear, float zFar,
                                       float x) {
  GameObject* o = engine.CreateObject(name);
  auto* clips = o->AddComponent<ClipPlayer>();
  engine.CreateObject("Model", o);
  auto* c = o->AddComponent<EnemyController>();
  c->aniEnemy = clips;
  c->aniRun = MakeClip("run", 0.55f, WrapMode::kLoop);
  c->aniJump = MakeClip("jump", 0.5f, WrapMode::kOnce);
  c->aniFall = MakeClip("fall", 0.45f, WrapMode::kOnce);
  c->aniStan = MakeClip("stun", 1.2f, WrapMode::kOnce);
  c->aniAttack = MakeClip("attack", 0.9f, WrapMode::kOnce);
  c->aniIdleStart = MakeClip("idleStart", 2.4f, WrapMode::kLoop);
  c->pointZNear = zNear;
  c->pointZFar = zFar;
  c->pointX = x;
  return c;
}

struct ChaserFixture : WorldFixture {
  static constexpr float kNear = -3.4f, kFar = -16, kPointX = 0.5f;

  ChaserFixture() {
    Modules::distanceEnemy = 1;
    Modules::timeSaveMe = 0;
    Modules::moreSpeedAni = 0;
    Modules::maxSpeedAni = 1.75f;
    Modules::audioPoNear = Clip("PoNear", 1.5f);
    Modules::audioPoFar = Clip("PoFar", 1.5f);
    AddPlayers(2);

    runner = AddRunner({0, 0, 0});
    hero = runner->AddComponent<HeroController>();
    hero->SetEnabled(false);  // the test plays the runner

    chaser = MakeChaser("Chaser");
    chaserObject = &chaser->Object();
    player = chaser->aniEnemy.Get();
    model = chaserObject->Child(0);
    Modules::createEnemyLeft = chaserObject;
    Step();  // starts: the menu idle
    control = chaserObject->GetComponent<ChaserControl>();
    control->ReStart(false);
  }

  EnemyController* MakeChaser(const char* name) {
    return MakeTestChaser(engine, name, kNear, kFar, kPointX);
  }

  Vec3 At() const { return chaserObject->GetTransform().Position(); }
  bool Shown() const { return model->ActiveSelf(); }
  bool Playing(const char* clip) const { return player->IsPlaying(clip); }
  void MoveRunner(Vec3 to) { runner->GetTransform().SetPosition(to); }

  ChaserRecordGuard chaserGuard;
  GameObject* runner = nullptr;
  HeroController* hero = nullptr;
  GameObject* chaserObject = nullptr;
  GameObject* model = nullptr;
  ClipPlayer* player = nullptr;
  EnemyController* chaser = nullptr;
  ChaserControl* control = nullptr;
};

}  // namespace md::test
