#include "world/enemy_controller.h"

#include <algorithm>

#include "platform/animation/clip_player.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "runner/hero_controller.h"
#include "runner/runner_rules.h"
#include "state/modules.h"

namespace md {

void EnemyController::Describe(TypeBuilder<EnemyController>& t) {
  t.Inherit<EnemyModel>()
      .Field("numEditSpeed", &EnemyController::numEditSpeed)
      .Field("timeDelayFollow", &EnemyController::timeDelayFollow)
      .Field("playAudio", &EnemyController::playAudio)
      .Field("speedMoveNearFar", &EnemyController::speedMoveNearFar)
      .Field("pointZNear", &EnemyController::pointZNear)
      .Field("pointZFar", &EnemyController::pointZFar)
      .Field("pointX", &EnemyController::pointX)
      .Field("catchReach", &EnemyController::catchReach)
      .Field("standInChaser", &EnemyController::standInChaser)
      .Operation("ShowMesh", &EnemyController::ShowMesh)
      .Operation("HideMesh", &EnemyController::HideMesh);
}

HeroController* EnemyController::Hero() const {
  return myHero.Get();
}

bool EnemyController::Standing() const {
  if (GetEngine().GetClock().TimeScale() == 0) return true;
  const StatusGame s = Modules::statusGame;
  return s == StatusGame::menu || s == StatusGame::start || s == StatusGame::pause;
}

void EnemyController::Start() {
  CallAniNew(aniIdleStart, StatusHero::idle, true, 1, 0, -1);
}

// ---- Restart and placement -------------------------------------------------------

void EnemyController::ReStart(bool firstStart) {
  overGame = false;
  caughtPlaced_ = false;
  restartedForRun_ = true;
  // A revive has already counted itself (timeSaveMe) when it restarts the
  // chaser, so a count of 0 means a new run and its counters start again.
  if (Modules::timeSaveMe == 0) counters = {};
  // The path of the last run must not be replayed into this one. The ring
  // holds one entry more than the delay: the entry it replays and the delay's
  // worth behind it.
  const size_t ring = static_cast<size_t>(std::max(timeDelayFollow, 0)) + 1;
  if (stepHero.size() != ring) {
    stepHero.assign(ring, Vec3{});
    aniHero.assign(ring, StatusHero::run);
  }
  head_ = count_ = 0;
  mesMoveNearFar = false;
  GameObject* runner = Modules::mainCharacter.Get();
  myHero = runner ? runner->GetComponent<HeroController>() : nullptr;
  PlaceNearFar(true, Modules::distanceEnemy);
  // Placed at once, not moved: no near or far sound for where it starts.
  oldDistanceEnemy = Modules::distanceEnemy;
  if (runner) detalPoint = runner->GetTransform().Position() - Object().GetTransform().Position();
  if (!firstStart) {
    CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
  } else if (ClipPlayer* player = aniEnemy.Get();
             player && aniIdleStart && player->IsPlaying(aniIdleStart->name)) {
    // Started straight from the menu idle, with no walk-in clip: the first
    // replayed runner state then starts its clip instead of the idle going on.
    mesRunAniOld = StatusHero::idle;
  }
}

void EnemyController::PlaceNearFar(bool newPointX, int distance) {
  Transform& tr = Object().GetTransform();
  Vec3 at = tr.Position();
  if (newPointX) at.x = pointX;
  if (GameObject* runner = Modules::mainCharacter.Get()) at.y = runner->GetTransform().Position().y;
  const bool near = distance < 2;
  at.z = near ? pointZNear : pointZFar;
  tr.SetPosition(at);
  pointNewEnemy = at;
  if (near)
    ShowMesh();
  else
    HideMesh();
}

void EnemyController::SetNearFarPoint(int distance) {
  if (distance <= 0) {
    mesMoveNearFar = false;
    PlaceNearFar(false, 0);
    caughtPlaced_ = true;
    return;
  }
  if (distance != oldDistanceEnemy) BeginMoveNearFar(distance);
}

void EnemyController::BeginMoveNearFar(int distance) {
  oldDistanceEnemy = distance;
  speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
  if (distance >= 2) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
    pointFinalMove = pointZFar;
    sightCheckMove = -1;
  } else {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    ShowMesh();
    ++counters.chaserNear;
  }
  mesMoveNearFar = true;
}

void EnemyController::ShowMesh() {
  if (Modules::useBonus) return;
  for (GameObject* child : Object().Children()) child->SetActive(true);
}

void EnemyController::HideMesh() {
  for (GameObject* child : Object().Children()) child->SetActive(false);
}

// ---- Recording --------------------------------------------------------------------

// The delay, read as its name says: the runner's position recorded in a step
// is steered to timeDelayFollow steps later (ten steps, 0.2 s, with the
// authored 10), so the replay waits until the ring holds one entry more than
// the delay. Replaying as soon as it holds timeDelayFollow entries would
// make the delay one step shorter (nine).
void EnemyController::PhysicsStep() {
  if (Standing()) return;
  HeroController* hero = Hero();
  if (!hero) return;
  const int ring = static_cast<int>(stepHero.size());
  if (ring == 0) return;  // not restarted yet
  const int tail = (head_ + count_) % ring;
  stepHero[tail] = hero->Object().GetTransform().Position();
  aniHero[tail] = hero->statusHero;
  ++count_;
  if (count_ <= ring - 1) return;
  const Vec3 p = stepHero[head_];
  const Vec3 d = p - detalPoint;
  pointNewEnemy.x = Modules::statusGame == StatusGame::over ? hero->oldPointBefore.x : d.x;
  pointNewEnemy.y = d.y;
  pointNewEnemy.z = Object().GetTransform().Position().z;
  mesRunAniNow = aniHero[head_];
  head_ = (head_ + 1) % ring;
  --count_;
}

// ---- Per frame -----------------------------------------------------------------------

void EnemyController::FollowAsStandIn() {
  GameObject* current = Modules::createEnemyLeft.Get();
  if (!current) {
    Modules::createEnemyLeft = Object().Ref();
  } else if (current != &Object()) {
    Object().SetActive(false);
    return;
  }
  // A crash ends what this run's restart covered; a revive or the next run
  // restarts the chaser, and when nobody does, it restarts itself.
  if (Modules::statusGame == StatusGame::over && seenStatus_ != StatusGame::over)
    restartedForRun_ = false;
  seenStatus_ = Modules::statusGame;
  if (Modules::statusGame != StatusGame::play || restartedForRun_) return;
  if (GameObject* runner = Modules::mainCharacter.Get();
      runner && runner->GetComponent<HeroController>())
    ReStart(false);
}

void EnemyController::Update() {
  if (standInChaser) {
    FollowAsStandIn();
    if (!Object().ActiveInHierarchy()) return;
  }
  if (Standing()) return;
  HeroController* hero = Hero();
  const StatusGame status = Modules::statusGame;
  const bool ended = status == StatusGame::over || status == StatusGame::stop;

  // Caught is applied at once; whoever set the distance may not have told us.
  if (Modules::distanceEnemy == 0) {
    if (!caughtPlaced_) SetNearFarPoint(0);
  } else {
    caughtPlaced_ = false;
    if (Modules::distanceEnemy != oldDistanceEnemy) BeginMoveNearFar(Modules::distanceEnemy);
  }

  // The end clip, chosen once by how the runner fell. A catch lunges from
  // the near place by catchReach, so the grab reaches the runner.
  if (ended && !overGame && hero) {
    switch (hero->statusHero) {
      case StatusHero::fallC:
        CallAniNew(aniAttack, StatusHero::fallC, false, 1, 0, -1);
        ++counters.chaserCaught;
        overGame = true;
        if (catchReach > 0) {
          speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
          pointFinalMove = pointZNear + catchReach;
          sightCheckMove = 1;
          mesMoveNearFar = true;
        }
        break;
      case StatusHero::fallB:
      case StatusHero::fallA:
        CallAniNew(aniStan, hero->statusHero, false, 1, 0, -1);
        overGame = true;
        break;
      default:
        break;
    }
  }

  Transform& tr = Object().GetTransform();
  const float dt = GetEngine().GetClock().DeltaTime();
  Vec3 at = tr.Position();
  if (mesMoveNearFar) {
    const float step = speedMove * dt;
    const float gap = pointFinalMove - at.z;
    at.z = std::abs(gap) <= step ? pointFinalMove : at.z + (gap > 0 ? step : -step);
    if ((pointFinalMove - at.z) * static_cast<float>(sightCheckMove) <= 0) {
      mesMoveNearFar = false;
      if (sightCheckMove < 0) HideMesh();
    }
  }
  // Sideways and up toward the replayed point. The fraction is clamped so
  // that a long frame lands on the point instead of overshooting it.
  const float f = std::min(20 * dt, 1.0f);
  at.x += (pointNewEnemy.x - at.x) * f;
  at.y += (pointNewEnemy.y - at.y) * f;
  tr.SetPosition(at);

  if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
    PlayStateClip(mesRunAniNow);
    mesRunAniOld = mesRunAniNow;
  }
  if (status != StatusGame::over) {
    ClipPlayer* player = aniEnemy.Get();
    if (player && !player->IsPlaying() && mesRunAniNow != StatusHero::fall)
      PlayStateClip(mesRunAniNow);
  }
}

// ---- Clips -------------------------------------------------------------------------

void EnemyController::PlayStateClip(StatusHero state) {
  switch (state) {
    case StatusHero::fall:
      CallAniNew(aniFall, StatusHero::fall, false, 1, 0, -1);
      break;
    case StatusHero::jump:
      CallAniNew(aniJump, StatusHero::jump, false, 1, 0, -1);
      break;
    case StatusHero::run:
      CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
      break;
    default:
      break;
  }
}

void EnemyController::CallAniNew(const AnimationClipRef& clip, StatusHero typeAni, bool loopAni,
                                 float speedMore, float speedAdd, float maxSpeed) {
  ClipPlayer* player = aniEnemy.Get();
  if (!player || !clip) return;
  mesRunAniNow = typeAni;
  PlayClipFromStart(*player, clip, AniSpeed(numEditSpeed, speedMore, speedAdd, maxSpeed),
                    loopAni ? WrapMode::kLoop : WrapMode::kOnce);
}

float EnemyController::CallAniMenu(const AnimationClipRef& clip, float speedAni) {
  ClipPlayer* player = aniEnemy.Get();
  if (!player || !clip) return 0;
  PlayClipFromStart(*player, clip, speedAni, clip->wrap);
  return MenuPlayTime(clip->length, speedAni);
}

}  // namespace md
