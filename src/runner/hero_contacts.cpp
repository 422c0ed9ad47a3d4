// What the runner's contacts mean: landing, stumble back to the old lane, crash,
// the hoverboard taking a hit, and the save-me dialog the crash schedules.
#include "runner/hero_controller.h"
#include "platform/ui/ui_button.h"
#include "state/race_session.h"

#include <cmath>

#include "localisation/all_languages.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_display.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "runner/barrier_information.h"
#include "runner/bonus_trap.h"
#include "runner/item_information.h"
#include "platform/render/particle_system.h"
#include "runner/shadow_fixed.h"
#include "state/chaser_control.h"
#include "state/modules.h"

#include "runner/hero_controller_internal.h"

namespace md {

using namespace hero_detail;

// ---- Contacts ----------------------------------------------------------------------------------

void HeroController::OnContactBegin(const Contact& contact) {
  if (onlyShowMenu > 0 || !contact.collider || contact.collider->AttachedBody() != body_) return;
  GameObject* c = contact.OtherGameObject();
  if (!c) return;
  const StatusGame status = Modules::statusGame;
  if (status != StatusGame::play && status != StatusGame::flyScene) {
    checkEnterExitCol = c->Id();
    return;
  }
  doneJumpHero = true;
  if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

  BarrierInformation* b = c->GetComponent<BarrierInformation>();
  ContactFacts f;
  f.hasPoint = contact.pointCount > 0;
  f.point = contact.point;
  f.localPoint = contact.collider->ToLocalPoint(contact.point);
  f.rolling = isDown;
  f.hasBarrier = b != nullptr;
  if (b) {
    f.typeBarrier = b->typeBarrier;
    f.isWallLeft = b->isWallLeft;
    f.isWallRight = b->isWallRight;
  }
  f.otherPosition = c->GetTransform().Position();
  f.otherScaleY = c->GetTransform().LossyScale().y;
  f.laneX = oldPointBefore.x;
  f.runnerZ = Position().z;
  typeCollider = ClassifyContact(f);
  if (typeCollider == TypeCollider::bottom) checkEnterExitCol = c->Id();

  // Flights cannot crash.
  if (FlightActive()) return;
  switch (typeCollider) {
    case TypeCollider::bottom:
      if (!checkFalling) break;
      if (InPlay()) {
        HandleOnTerrain();
        if (!isDown) SetReturnRunBasic(false);
        AutoControlLast();
      } else if (mesAniRunNow == TypeAniRun::balloonDriver) {
        LandBalloon(*c);
      }
      break;
    case TypeCollider::left:
    case TypeCollider::right: {
      // The stumble stands still during the balloon flight: a bump there
      // would leave it pending for ever.
      if (status == StatusGame::flyScene) break;
      const bool left = typeCollider == TypeCollider::left;
      if (!doneBackHero) {
        if (Modules::useSkis)
          RebornSkis();
        else
          ColliderWithBarrier(TypeFalling::backScene);
        break;
      }
      if (handleJumpSkisWall != 0) break;
      if (b && b->supportSkis && Modules::useSkis) {
        JumpHero();
        handleJumpSkisWall = left ? 1 : 2;
        if (Modules::useMagnet)
          PlayOnce(left ? aniLeftSkisWallMagnet : aniRightSkisWallMagnet,
                   left ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallRightSkisMagnet, 1);
        else
          PlayOnce(left ? aniLeftSkisWall : aniRightSkisWall,
                   left ? TypeAniRun::wallLeftSkis : TypeAniRun::wallRightSkis, 1);
        doneMoveLeftRight = stopMoveLeftRight = true;
        break;
      }
      ColliderObjectSlowSpeed();
      GetCollWhenBack();
      if (!doneBackHero) break;
      stumbling_ = true;
      BackHero(1);
      doneMoveLeftRight = stopMoveLeftRight = true;
      break;
    }
    case TypeCollider::front:
      if (Modules::useSkis) {
        RebornSkis();
      } else if (b) {
        Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
        ColliderWithBarrier(b->typeFalling);
      }
      break;
    case TypeCollider::slower:
      ColliderObjectSlowSpeed();
      break;
    case TypeCollider::top:
      break;
  }
}

void HeroController::OnContactEnd(const Contact& contact) {
  if (onlyShowMenu > 0 || !InPlay()) return;
  if (contact.otherObject != checkEnterExitCol) return;
  if (mesStartMove || mesStartJump || mesStartBack) return;
  SetRigibodyNormal();
  AddForceHero(7);
  if (isDown || CheckNearGround(5.5f)) return;
  checkFalling = true;
  SetAniFalling();
  if (camera_) camera_->timeFollow = camera_->originTimeFollow;
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  if (Modules::statusGame == StatusGame::stop) return;
  if (Modules::useBonus) {
    SetDownBonusRoad(1);
    return;
  }
  // A crash on landing from a balloon ends the flight with it: the revived
  // runner carries no balloon and the fog is the scene's own again.
  if (Modules::statusGame == StatusGame::flyScene) EndBalloonFlight();
  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
  KeepRunHeight();
  if (doneBackHero) {
    BackHero(1);
    doneMoveLeftRight = stopMoveLeftRight = true;
  }
  // The slide back after a crash must not find the barriers of an earlier
  // stumble and crash a second time while the game is over.
  listCollCheck.clear();
  stumbling_ = false;
  CancelAllCalls();
  float delay = 1;
  switch (typeDie) {
    case TypeFalling::backScene:
      statusHero = StatusHero::fallB;
      PlayOnce(aniDieBackScene, TypeAniRun::dieBackScene, 1);
      SetFollowTime(0.01f);
      delay = 2;
      break;
    case TypeFalling::back:
      statusHero = StatusHero::fallA;
      PlayOnce(aniDieBack, TypeAniRun::dieBack, 1);
      break;
    case TypeFalling::front:
      statusHero = StatusHero::fallA;
      PlayOnce(aniDieFront, TypeAniRun::dieFront, 1);
      break;
    case TypeFalling::policeCatch:
      statusHero = StatusHero::fallC;
      PlayOnce(aniDieCatch, TypeAniRun::dieCatch, 1);
      Modules::distanceEnemy = 0;
      if (GameObject* chaser = Modules::createEnemyLeft.Get())
        if (auto* control = chaser->GetComponent<ChaserControl>()) control->SetNearFarPoint(0);
      delay = 3;
      break;
  }
  if (GameObject* challenge = Modules::panelChallenge.Get()) challenge->SetActive(false);
  Modules::statusGame = StatusGame::over;
  const std::string name(TypeFallingName(typeDie));
  ++counters.crashes[name];
  counters.crash = name;
  counters.endReason = "crash";
  // A race has no revive: the crash ends it for both devices at once.
  if (RaceSession* race = FindRaceSession(); race && race->RaceOn()) {
    race->RunnerCrashed();
    return;
  }
  CallLater("ShowBoxSaveMe", delay);
}

void HeroController::ColliderObjectSlowSpeed() {
  if (!InPlay() || Tutorial()) return;
  --Modules::distanceEnemy;
  if (Modules::distanceEnemy <= 0) {
    if (Modules::useSkis) {
      EndHoverboard();
      Modules::distanceEnemy = 2;
      statusHero = StatusHero::run;
    } else {
      ColliderWithBarrier(TypeFalling::policeCatch);
    }
  } else if (!FlightActive()) {
    Modules::speedAddMoreUse = Modules::speedSlowCollider;
    CallLater("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  }
  Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

void HeroController::RemoveSpeedSlow() {
  if (Modules::speedAddMoreUse < 1) Modules::speedAddMoreUse = 1;
}

void HeroController::UpdateFarEnemy() {
  Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2);
}

void HeroController::GetCollWhenBack() {
  listCollCheck.clear();
  if (!physics_) return;
  const int barrier = GetEngine().Layers().Find("KVT-Barrier");
  physics_->OverlapSphere(Position(), 15, overlapScratch_, kAllLayers, QueryTriggers::kIgnore);
  for (Collider* c : overlapScratch_)
    if (c->Object().Layer() == barrier) listCollCheck.emplace_back(c);
}

void HeroController::BackHero(float timeMore) {
  RemoveForceHero(true);
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  numberLaneNew = numberLaneOld;
  sightCheckBack = oldPointBefore.x < Position().x ? -1 : 1;
  doneBackHero = false;
  if (body_) {
    body_->isKinematic = false;
    body_->useGravity = false;
    body_->interpolate = true;
  }
  mesStartBack = true;
  mesStartMove = false;
}

void HeroController::HandleBackHero(float timeMore) {
  if (!doneBackHero) return;
  BackHero(timeMore);
  doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::RunBackHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartBack = false;
    return;
  }
  if (!mesStartBack) return;
  Vec3 p = Position();
  for (const ComponentRef<Collider>& ref : listCollCheck) {
    // A collider gone or switched off since the list was made holds nothing.
    Collider* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled() || !c->GetBounds().Contains(p)) continue;
    if (Modules::useSkis) {
      RebornSkis();
    } else {
      ColliderWithBarrier(TypeFalling::backScene);
      mesStartBack = false;
    }
    break;
  }
  if (!mesStartBack) return;
  float dt = GetEngine().GetClock().DeltaTime();
  p = Position();
  p.x = MoveToward(p.x, oldPointBefore.x, speedBack * dt);
  p.z = 0;
  SetPosition(p);
  if (Reached(oldPointBefore.x, p.x, static_cast<float>(sightCheckBack))) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
  RemoveSpeedSlow();
  mesStartBack = false;
  doneBackHero = true;
  handleJumpSkisWall = 0;
  listCollCheck.clear();
  if (stumbling_) {
    ++counters.stumbles;
    stumbling_ = false;
  }
  const StatusGame s = Modules::statusGame;
  if (s == StatusGame::flyScene || s == StatusGame::bonusEffect || FlightActive()) return;
  Vec3 p = Position();
  p.x = oldPointBefore.x;
  p.z = 0;
  SetPosition(p);
  SetRigibodyNormal();
  if (InPlay() && typeAniRun == TypeAniRun::runNormal) {
    if (GetEngine().GetRandom().Chance(50))
      PlayOnce(aniSideLeft, TypeAniRun::seeSideLeft, 1);
    else
      PlayOnce(aniSideRight, TypeAniRun::seeSideRight, 1);
  }
  AddForceHero(7);
}

void HeroController::KeepRunHeight() {
  // A head-on hit into a barrier taller than the runner is pushed out along
  // the smaller overlap, which can be downward into the road; a crash, or a
  // board taking the hit, keeps the runner at the height it ran at (a crash's
  // fall is its clip's).
  if (!body_) return;
  Vec3 p = Position();
  const float before = body_->PreviousPosition().y;
  if (p.y < before) {
    p.y = before;
    SetPosition(p);
  }
  body_->SetVelocity({});
}

void HeroController::RebornSkis() {
  // One hit spends one board: the contacts that follow it in the steps before
  // the board's panel closes are the same hit.
  if (skisSpent_) return;
  skisSpent_ = true;
  // Without the barrier that pushed it down, a runner left below the road
  // would fall through it.
  KeepRunHeight();
  if (GameObject* par = Modules::parSkisCollider.Get()) {
    par->SetActive(true);
    if (auto* particles = par->GetComponent<ParticleSystem>()) particles->Play();
  }
  Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
  ClearTrackAround();
  EndHoverboard();
  Modules::distanceEnemy = 2;
  statusHero = StatusHero::run;
}

void HeroController::EndHoverboard() {
  // The HUD's item panel that shows the board ends it when it closes; with no
  // item panels on the HUD there is nothing to wait for.
  if (Modules::containMesItems.Get())
    RemoveProgress(TypeItems::hoverboard);
  else
    RemoveSkisItem(true);
}

void HeroController::ShowBoxSaveMe() {
  if (Modules::statusGame == StatusGame::stop || Modules::startViewOnline) return;
  if (Modules::statusGame != StatusGame::over) return;
  GameObject* box = Modules::mesSaveMeBox.Get();
  if (!box) {
    // Without a save-me dialog the offer is declined at once: the first-run
    // bonus if it is due (its dialog ends the run when closed), else the end.
    if (Modules::bonusFirst < 1) {
      Modules::ShowBonusFirst();
      if (Modules::bonusFirstBox.Get()) return;
    }
    Modules::HandleGameOver();
    return;
  }
  box->SetActive(true);
  if (auto* a = box->GetComponent<Animator>()) a->SetTrigger("TriOpen");
  // The dialog (a page above the runner) starts its countdown and price when
  // told by name.
  InvokeUiCall({box->Ref(), "StartShowMessage"});
}

void HeroController::SetBackObjectFollow() {
  ResetFollowTime();
  if (camera_) camera_->SetObjectFollow(Modules::mainCharacter.Get());
  // The gate lent to the camera goes back to its pooled segment, hidden, so
  // the next lay of that segment finds it where it was authored.
  if (GameObject* gate = itemCamera.Get()) {
    GameObject* segment = itemCameraParent.Get();
    if (segment) {
      gate->SetParent(segment, false);
      gate->GetTransform().SetLocalPosition(itemCameraPlace);
      gate->SetActive(false);
    } else {
      GetEngine().Destroy(gate);
    }
  }
  itemCamera = {};
  itemCameraParent = {};
}

void HeroController::SetStopGame() {
  SetRigibodyNormal();
  CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, std::min(numSpeedAni, 1.0f));
  statusHero = StatusHero::fallB;
  Modules::statusGame = StatusGame::stop;
  CancelAllCalls();
}

}  // namespace md
