// The runner's vertical moves: the jump and its hang, the roll that halves the box,
// falling off an edge, the ground probes and the landing.
#include "runner/hero_controller.h"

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
#include "platform/ui/ui_button.h"
#include "runner/barrier_information.h"
#include "runner/bonus_trap.h"
#include "runner/item_information.h"
#include "runner/shadow_fixed.h"
#include "state/modules.h"

#include "runner/hero_controller_internal.h"

namespace md {

using namespace hero_detail;

// ---- Jump, roll and gravity ------------------------------------------------------------------

void HeroController::MoveUp(bool checkMoreMove) {
  if (!InPlay()) return;
  // A refused jump can be kept for later: addMoreMove 3 stands for a jump and 4 for a roll, and a
  // jump or roll that does start sets it back to 0.
  if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
    if (checkMoreMove) addMoreMove = 3;
    return;
  }
  if (Tutorial() && Modules::stepGuide == 2) {
    Modules::stepGuide = 3;
    ShowGuide(AllLanguages::playSwipeDown, {0, 0, 90}, true);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
  JumpHero();
  PlayJumpClip();
  statusHero = StatusHero::jump;
}

void HeroController::JumpHero() {
  RemoveForceHero(true);
  // Ends a running roll first, which restores the full box. ResetDown may also hand the body back
  // to gravity, so it has to come before the kinematic and gravity settings made further down.
  ResetDown(false, false);
  checkFalling = false;
  // The return point is stored while no side move, jump or back move is under way. Its x comes
  // from the lane number, not from the current position: lane -1 with a moveLeftRight of 4 gives
  // -4.
  if (doneMoveLeftRight && doneJumpHero && doneBackHero)
    oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, Height(), 0};
  const JumpTuning& tuning = *this;
  JumpFlags flags;
  flags.bonusLaunch = Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad;
  flags.useJumper = Modules::useJumper;
  flags.useRocket = Modules::useRocket;
  flags.useCable = Modules::useCable;
  flags.usePower = Modules::usePower;
  // A power jump outside the bonus launch and flight looks for a roof straight above, so that
  // PlanJump can take its height into account.
  if (flags.usePower && !flags.bonusLaunch && !FlightActive()) {
    GameObject* from = pointCheckRay.Get();
    RaycastHit hit;
    if (Raycast(from ? from->GetTransform().Position() : Position(), {0, 1, 0}, &hit)) {
      flags.roofHit = true;
      flags.roofY = hit.point.y;
    }
  }
  const float y = Height();
  JumpPlan plan = PlanJump(tuning, flags, y);
  // SetFallJumpHero adds up this hang time at the top of the jump, so a value left from the last
  // jump would shorten the next hang.
  countTimeFallNormal = 0;
  speedJump = plan.speed;
  timeLerpJump = plan.timeLerp;
  maxHeightJump = plan.maxHeight;
  if (body_) body_->isKinematic = plan.kinematic;
  switch (plan.kind) {
    case JumpKind::bonus:
      // Holds the runner at the top of the bonus jump: SetFallJumpHero keeps him there until this
      // flag becomes true.
      Modules::startBonusRoad = false;
      OpenBonusCover();
      break;
    case JumpKind::jumper:
      countTimeFallJumper = 0;
      Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
      break;
    case JumpKind::rocket:
      Modules::PlayAudioClipFree(Modules::audioRocket, false);
      break;
    case JumpKind::cable:
      Modules::PlayAudioClipFree(Modules::audioCable, false);
      break;
    case JumpKind::power:
    case JumpKind::normal:
      // Tests the flag and not the kind, because SetFallJumpHero also goes by usePower when it
      // chooses the hang.
      if (Modules::usePower) countTimeFallPower = 0;
      break;
  }
  // Stays false through rise, hang and fall. HandleOnTerrain or a roll sets it back to true, and
  // until then MoveUp refuses a new jump.
  doneJumpHero = false;
  if (body_) {
    // RunJumpHero moves the runner by setting his position, so gravity must not pull on the body
    // meanwhile.
    body_->useGravity = false;
    body_->interpolate = false;
  }
  mesStartJump = true;
  addMoreMove = 0;
  timeBeginJump = 1;
  // Lets HandleOnTerrain tell the landing of a jump from that of a plain fall. A roll leaves it
  // set, so a jump cut short still counts.
  jumpCounted_ = true;
  SetFollowTime(FlightActive() ? FlightFollowTime(timeLerpJump, y) : timeLerpJump);
}

// Carries out one step of the rise. Once the runner is at maxHeightJump it calls SetFallJumpHero
// on each further step, until that method clears mesStartJump; the hang timers advance this way.
void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  // The divisor grows by 0.01 per call, not per second, so the rise slows down. It goes from 1 to
  // its cap of 1.5 in 50 calls, where the climb runs at two thirds of speedJump.
  timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
  float dt = GetEngine().GetClock().DeltaTime();
  Vec3 p = Position();
  p.y = MoveToward(p.y, maxHeightJump, dt * speedJump / timeBeginJump);
  p.z = 0;
  SetPosition(p);
  if (body_) body_->SetVelocity({});
  if (maxHeightJump - p.y <= 0) {
    SetFallJumpHero();
    return;
  }
  const float itemHeight = Modules::useJumper   ? jumpJumperHeight
                           : Modules::useRocket ? jumpRocketHeight
                           : Modules::useCable  ? jumpCableHeight
                                                : 0;
  // While a flight item still climbs, the follow time is worked out anew from the current height,
  // and the camera pitch drops toward 0 at 70 per second: a pitch of 35 takes half a second.
  if (FlightActive() && p.y < itemHeight) {
    SetFollowTime(FlightFollowTime(timeLerpJump, p.y));
    if (camera_) {
      Vec3 a = camera_->deltaAngle;
      a.x = std::max(0.0f, a.x - 70 * dt);
      camera_->deltaAngle = a;
    }
  }
}

// Decides what happens at the top of a jump. Each early return means hovering for another step;
// the fall starts when no branch holds the runner any longer.
void HeroController::SetFallJumpHero() {
  // A jump with this value set ends in a back move instead of a fall. It is cleared first, so the
  // branch runs once.
  if (handleJumpSkisWall != 0) {
    handleJumpSkisWall = 0;
    GetCollWhenBack();
    HandleBackHero(0.5f);
    return;
  }
  RemoveSpeedSlow();
  // The jetpack and the hoverbike hover while their countdown panels run.
  if (PanelShows(TypeItems::jetpack) || PanelShows(TypeItems::hoverbike)) return;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    if (Modules::startBonusRoad) {
      Modules::statusGame = StatusGame::play;
      Modules::startBonusRoad = false;
      // The jump stays under way: its hang and fall below bring the runner down.
      mesStartMove = mesStartBack = false;
      doneMoveLeftRight = doneBackHero = true;
      hideMeshBonus = false;
      if (auto* shadow = Object().GetComponent<ShadowFixed>()) shadow->SetActiveShadow(true);
      for (GameObject* child : Object().Children()) child->SetActive(true);
      SetAniFalling();
      ResetFollowTime();
      ++counters.bonusRoads;
    } else {
      // hideMeshBonus makes the switch to the bonus scene happen once, on the first step that
      // finds the cover shown. Later steps just hold the height.
      if (!hideMeshBonus && BonusCoverShown()) {
        // Behind the cover: the runner vanishes, the chaser with it, and
        // the track lays the bonus scene toward the parked camera.
        hideMeshBonus = true;
        if (auto* shadow = Object().GetComponent<ShadowFixed>()) shadow->SetActiveShadow(false);
        for (GameObject* child : Object().Children()) child->SetActive(false);
        // The runner is put in the middle lane, x 0, and both lane numbers must agree with that,
        // since later positions are computed from them.
        numberLaneOld = numberLaneNew = 0;
        SetPosition({0, Height(), 0});
        oldPointBefore = Position();
        if (GameObject* chaser = Modules::createEnemyLeft.Get())
          InvokeUiCall({chaser->Ref(), "HideMesh"});
        if (TrackScenes* track = Track()) track->SetBonusScene();
        if (camera_) {
          camera_->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, Modules::timeShowChest, 1);
          Modules::PlayAudioClipLoop(Modules::audioRoadBonus, &camera_->Object());
        }
        CloseBonusCover();
      }
      Vec3 p = Position();
      p.y = jumpBonusHeight;
      SetPosition(p);
      return;
    }
  }
  const float dt = GetEngine().GetClock().DeltaTime();
  // The item hang and the normal hang run one after the other. With timeFallJumper 2 and
  // timeFallNormal 0.1 the runner hangs for about 2.1 seconds. The jumper is tested before power,
  // so the two item hangs don't add up.
  if (Modules::useJumper) {
    if (countTimeFallJumper < timeFallJumper) {
      countTimeFallJumper += dt;
      return;
    }
  } else if (Modules::usePower) {
    if (countTimeFallPower < timeFallPower) {
      countTimeFallPower += dt;
      return;
    }
  }
  if (countTimeFallNormal < timeFallNormal) {
    countTimeFallNormal += dt;
    return;
  }
  mesStartJump = false;
  checkFalling = true;
  // The body must be back under physics before the push down, because the steps by position end
  // here.
  SetRigibodyNormal();
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, Height(), 0};
  AddForceHero(7);
  // The flight item is spent once the fall begins. The tests use the same order as the item height
  // in RunJumpHero.
  if (Modules::useJumper || Modules::useRocket || Modules::useCable) {
    if (Modules::useJumper)
      RemoveJumperItem(true);
    else if (Modules::useRocket)
      RemoveRocketItem(true);
    else
      RemoveCableItem(true);
    ResetFollowTime();
  }
}

void HeroController::MoveDown(bool checkMoreMove) {
  if (!InPlay()) return;
  // Unlike MoveUp, this does not test doneJumpHero, so a roll can break off a jump in the air. It
  // is refused during flight, a back move or another roll.
  if (!doneBackHero || isDown || FlightActive()) {
    if (checkMoreMove) addMoreMove = 4;
    return;
  }
  if (Tutorial() && Modules::stepGuide == 3) {
    Modules::stepGuide = 4;
    ShowGuide(AllLanguages::playUseHoverboard, {0, 0, 0}, false);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
  SetRigibodyNormal();
  // Pushes down with 20 where an ordinary fall uses 7, so a roll in the air brings the runner down
  // quickly.
  AddForceHero(20);
  PlayRollClip();
  SetColliderHalf(true);
  isDown = true;
  mesStartJump = false;
  // Marks the jump as over before landing. Otherwise SetFallingAfterAction would return early when
  // the roll ends.
  doneJumpHero = true;
  addMoreMove = 0;
  if (handleJumpSkisWall != 0) {
    GetCollWhenBack();
    HandleBackHero(1);
  }
}

// Returns true when the end of the roll turned into a fall, and false when there was no roll or no
// fall began.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  // Must be cleared before SetFallingAfterAction, which starts no fall while isDown is set.
  isDown = false;
  SetColliderHalf(false);
  ++counters.rolls;
  return SetFallingAfterAction(addFore, checkDown);
}

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
  if (Modules::statusGame == StatusGame::flyScene ||
      Modules::statusGame == StatusGame::bonusEffect || FlightActive() || !doneJumpHero)
    return false;
  SetRigibodyNormal();
  if (addFore) AddForceHero(7);
  // Ground more than 5.5 below the probe point starts a fall: a probe at height 8 over ground at 2
  // measures 6 and falls, over ground at 3 it measures 5 and does not.
  if (checkDown && !CheckNearGround(5.5f) && !isDown) {
    checkFalling = true;
    SetAniFalling();
    return true;
  }
  return false;
}

void HeroController::AddForceHero(float value) {
  if (!body_) return;
  // Clearing the velocity first keeps pushes from adding up. With value 7, speedGame 2 and
  // numSpeedAct 1 the body ends up at -14, whatever its speed was.
  body_->SetVelocity({});
  body_->AddVelocityChange({0, -value * Modules::speedGame * numSpeedAct, 0});
  body_->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
  if (!body_) return;
  body_->SetVelocity({});
  if (sleep) body_->Sleep();
}

void HeroController::SetRigibodyNormal() {
  if (!body_) return;
  body_->isKinematic = false;
  body_->useGravity = true;
  body_->interpolate = true;
}

bool HeroController::CheckNearGround(float heightCheck) {
  GameObject* from = pointCheckRay.Get();
  Vec3 origin = from ? from->GetTransform().Position() : Position();
  RaycastHit hit;
  // No hit at all counts as near, so a missing surface does not start a fall.
  if (!Raycast(origin, {0, -1, 0}, &hit)) return true;
  const BonusTrap* trap = nullptr;
  if (hit.collider)
    for (size_t i = 0; i < hit.collider->Object().ComponentSlots() && !trap; ++i)
      trap = dynamic_cast<const BonusTrap*>(hit.collider->Object().ComponentAt(i));
  // Over a BonusTrap the trap's status gives the answer and the distance is ignored. The
  // dynamic_cast also finds classes derived from BonusTrap.
  if (trap) return !trap->GetStatusTrap();
  return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

// Finds the ground height on the middle line, x 0 and z 0, whatever lane the runner is in. Gives 0
// when no ground turns up within six hits.
float HeroController::GetGroundNear() {
  GameObject* from = pointCheckRay.Get();
  Vec3 origin{0, from ? from->GetTransform().Position().y : Height() + 1, 0};
  const int terrain = GetEngine().Layers().Find("KVT-Terrain");
  float result = 0;
  for (int i = 0; i < 6; ++i) {
    RaycastHit hit;
    if (!Raycast(origin, {0, -1, 0}, &hit) || !hit.collider) break;
    GameObject& o = hit.collider->Object();
    auto* b = o.GetComponent<BarrierInformation>();
    // Ground is a terrain object without BarrierInformation, or a barrier marked neverDestroy.
    // Anything else is passed through.
    if ((o.Layer() == terrain && !b) || (b && b->neverDestroy)) {
      result = hit.point.y;
      break;
    }
    // Starts the next ray just under the surface that was hit, so it isn't hit again: an obstacle
    // top at 3 gives a new start at 2.9.
    origin = {0, hit.point.y - 0.1f, 0};
  }
  return result;
}

void HeroController::SetAniFalling() {
  const AnimationClipRef* clip = nullptr;
  TypeAniRun kind = TypeAniRun::fallNormal;
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      clip = &aniFallNormal;
      kind = TypeAniRun::fallNormal;
      break;
    case TypeAniRun::runMagnet:
      clip = &aniFallMagnet;
      kind = TypeAniRun::fallMagnet;
      break;
    case TypeAniRun::runSkis:
      clip = &aniFallSkis;
      kind = TypeAniRun::fallSkis;
      break;
    case TypeAniRun::runSkisMagnet:
      clip = &aniFallSkisMagnet;
      kind = TypeAniRun::fallSkisMagnet;
      break;
    // Other run kinds keep their current clip, yet the status still changes to fall.
    default:
      break;
  }
  if (clip && *clip) PlayOnce(*clip, kind, 1);
  statusHero = StatusHero::fall;
}

// Closes a jump or fall on touching ground: the return point is taken at the landing height, and
// doneJumpHero lets MoveUp accept the next jump.
void HeroController::HandleOnTerrain() {
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, Height(), 0};
  mesStartJump = false;
  doneJumpHero = true;
  checkFalling = false;
  ResetFollowTime();
  statusHero = StatusHero::run;
  ++counters.landings;
  if (jumpCounted_) {
    ++counters.jumps;
    jumpCounted_ = false;
  }
}

}  // namespace md
