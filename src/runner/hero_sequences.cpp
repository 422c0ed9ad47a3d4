// The runner's two scripted sequences. The balloon: a copy of the pick-up
// rides on the runner, which climbs without physics while the track lays a
// new scene below, falls back onto it and lands; the balloon is left behind.
// The bonus road: the entrance drops every power-up and launches the runner,
// which waits hidden behind the covering effect while the track lays the
// bonus scene; reaching the bonus box, a crash or a fall ends the road behind
// the same cover, and the runner is dropped into a normal scene.
#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/ui/ui_button.h"
#include "runner/hero_controller.h"
#include "runner/item_information.h"
#include "state/modules.h"

#include "runner/hero_controller_internal.h"

namespace md {

using namespace hero_detail;

namespace {

Animator* CoverAnimator() {
  GameObject* cover = Modules::panelBGEffectBonus.Get();
  return cover ? cover->GetComponent<Animator>() : nullptr;
}

void CallOnChaser(const char* operation) {
  if (GameObject* chaser = Modules::createEnemyLeft.Get()) InvokeUiCall({chaser->Ref(), operation});
}

}  // namespace

// The screen is covered when the effect's animator has reached its covering
// state; a scene without the effect (or without its animator) has nothing to
// wait for.
bool BonusCoverShown() {
  GameObject* cover = Modules::panelBGEffectBonus.Get();
  if (!cover) return true;
  Animator* a = cover->GetComponent<Animator>();
  return !a || a->IsInState("BGEffectBonusRoadShow");
}

void OpenBonusCover() {
  GameObject* cover = Modules::panelBGEffectBonus.Get();
  if (!cover) return;
  cover->SetActive(true);
  if (Animator* a = CoverAnimator()) a->SetTrigger("TriOpen");
}

// The track stands still while the effect is up, so an effect without an
// animator to play it away is switched off at once.
void CloseBonusCover() {
  GameObject* cover = Modules::panelBGEffectBonus.Get();
  if (!cover) return;
  if (Animator* a = CoverAnimator())
    a->SetTrigger("TriClose");
  else
    cover->SetActive(false);
}

// ---- Balloon -------------------------------------------------------------------------

void HeroController::TakeBalloon(GameObject& item) {
  const Vec3 at = item.GetTransform().Position();
  SetPosition({at.x, at.y, 0});
  DestroyBalloon();
  if (GameObject* copy = GetEngine().Instantiate(item, &Object())) {
    copy->SetActive(true);
    // The basket's floor at the runner's feet: touched a little ahead, the
    // balloon would hang in front of the runner seen from behind.
    copy->GetTransform().SetLocalPosition({});
    std::vector<Collider*> colliders;
    copy->GetComponents(colliders);
    for (Collider* c : colliders) c->SetEnabled(false);
    // The copy is scenery now: it neither spins nor hides as a pick-up does.
    if (auto* record = copy->GetComponent<ItemInformation>()) record->SetEnabled(false);
    myHotAirBalloon = copy->Ref();
  }
  if (auto* record = item.GetComponent<ItemInformation>()) record->ResetItem();
  item.SetActive(false);
  RunFunctionItem(TypeItems::balloon, at.x, false);
}

void HeroController::SetAniAddBalloon() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  HideSkisForFlight();
  Modules::useRocket = Modules::useCable = Modules::useJumper = false;
  Modules::RemoveModelUseItem(&Object(), "Cable");
  Modules::RemoveModelUseItem(&Object(), "Rocket");
  SetAniAfterFall();
  // Set before the clip so a character without it still takes off (the
  // return rule sees a finished climb-in).
  mesAniRunNow = TypeAniRun::balloonUp;
  PlayOnce(aniMoveUp, TypeAniRun::balloonUp, 1);
}

void HeroController::FlyBalloon() {
  checkFalling = false;
  ResetFollowTime();
  speedFlying = numSpeedAct * speedBalloonFly;
  if (body_) {
    body_->isKinematic = true;
    body_->useGravity = false;
    body_->interpolate = false;
    body_->SetVelocity({});
  }
  mesFlyBalloon = true;
  SetFog(true);
  runTimeFlying = 0;
}

void HeroController::RunFlyBalloon() {
  const float dt = GetEngine().GetClock().DeltaTime();
  Vec3 p = Position();
  p.y = MoveToward(p.y, balloonHeight, speedFlying * dt);
  p.z = 0;
  SetPosition(p);
  // The camera keeps its pitch: lowered, it would lose the runner below
  // the frame while the balloon climbs.
  if (p.y < balloonHeight) return;
  if (!isFlying) {
    if (TrackScenes* track = Track()) track->SetNewScene(-1);
    isFlying = true;
  }
  runTimeFlying += dt;
  // No hover at the top: the fall starts on the frame the height is reached.
  SetFallBalloon();
}

void HeroController::SetFallBalloon() {
  RemoveSpeedSlow();
  checkFalling = true;
  isFlying = false;
  mesFlyBalloon = false;
  SetRigibodyNormal();
  // The camera stays lifted for the fall: lowered now, it would look into
  // the balloon from behind all the way down.
}

void HeroController::LandBalloon(GameObject& ground) {
  HandleOnTerrain();
  mesAniRunNow = TypeAniRun::balloonDown;
  PlayOnce(aniMoveDown, TypeAniRun::balloonDown, 1);
  // Left standing where it came down, then gone with the road behind.
  if (GameObject* balloon = myHotAirBalloon.Get()) balloon->SetParent(&ground, true);
  CallLater("DestroyBalloon", 3);
  SetFog(false);
  LowerBalloonCamera();
  ++counters.balloonFlights;
}

void HeroController::DestroyBalloon() {
  if (GameObject* balloon = myHotAirBalloon.Get()) GetEngine().Destroy(balloon);
  myHotAirBalloon = {};
}

void HeroController::LowerBalloonCamera() {
  if (balloonCamera_ && camera_) camera_->ResetDeltaPoint();
  balloonCamera_ = false;
}

void HeroController::EndBalloonFlight() {
  LowerBalloonCamera();
  mesFlyBalloon = isFlying = false;
  SetFog(false);
  DestroyBalloon();
}

// ---- Bonus road -----------------------------------------------------------------------

void HeroController::SetAniAddBonus() {
  for (TypeItems k : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                      TypeItems::jetpack, TypeItems::hoverbike})
    RemoveProgress(k);
  RemoveSkisItem(false);
  RemovePowerItem();
  RemoveMagnetItem(false);
  RemoveXPointItem();
  RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  if (Modules::useJumper) RemoveJumperItem(false);
  typeAniRun = TypeAniRun::runNormal;
  PlayOnce(aniRunBonus, TypeAniRun::runBonus, 1);
}

void HeroController::SetDownBonusRoad(int reason) {
  if (Modules::statusGame == StatusGame::bonusEffect) return;
  overBonusRoad = true;
  Modules::statusGame = StatusGame::bonusEffect;
  switch (reason) {
    case 1:
      PlayOnce(aniDieBack, TypeAniRun::dieBack, 1);
      break;
    case 0:
      SetAniFalling();
      break;
    default:
      CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, std::min(numSpeedAni, 1.0f));
      break;
  }
  OpenBonusCover();
  CallLater("CheckEffectBonusDone", 0.1f);
}

void HeroController::CheckEffectBonusDone() {
  if (!BonusCoverShown()) {
    CallLater("CheckEffectBonusDone", 0.1f);
    return;
  }
  RemoveSpeedSlow();
  Modules::useBonus = false;
  Modules::SetAllowHoverbike(true);
  numberLaneOld = numberLaneNew = 0;
  // The new normal scene is laid now and cleared where the runner comes
  // down once the physics has seen its colliders (next step): a barrier
  // there would be a crash the player never saw coming.
  if (TrackScenes* track = Track()) track->SetNewScene(-1);
  CallLater("ClearTrackAround", 0);
  SetPosition({0, jumpCableHeight, 0});
  oldPointBefore = Position();
  ResetStatus();
  doneJumpHero = false;  // a fall under way: the landing ends it
  checkFalling = true;
  SetAniFalling();
  SetRigibodyNormal();
  AddForceHero(7);
  // Stumbles on the road can have brought the chaser to the runner's heels
  // or past them; the runner comes back with the chaser at worst near.
  Modules::distanceEnemy = std::max(Modules::distanceEnemy, 1);
  if (Modules::distanceEnemy < 2) {
    CallOnChaser("ShowMesh");
    CallLater("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  }
  ResetFollowTime();
  Modules::runAffterDownBonus = true;
  if (camera_) Modules::PlayAudioClipLoop(Modules::audioBackgrond, &camera_->Object());
  CloseBonusCover();
  Modules::statusGame = StatusGame::play;
  overBonusRoad = false;
}

// ---- What the sequences find -------------------------------------------------------------

TrackScenes* HeroController::Track() {
  if (camera_)
    if (auto* track = camera_->Object().GetComponent<TrackScenes>()) return track;
  for (GameObject* root : GetEngine().Roots())
    if (auto* track = root->GetComponentInChildren<TrackScenes>(false)) return track;
  return nullptr;
}

void HeroController::SetFog(bool on) {
  for (GameObject* root : GetEngine().Roots())
    if (auto* fog = root->GetComponentInChildren<HeightFog>(true)) {
      fog->SetFogFollow(on);
      return;
    }
}

}  // namespace md
