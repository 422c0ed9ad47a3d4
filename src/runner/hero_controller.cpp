// The runner's life cycle, its per-frame step, the lanes and the one-move buffer,
// the tutorial's steps and the ceiling probe.
#include "runner/hero_controller.h"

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
#include "runner/shadow_fixed.h"
#include "state/modules.h"

#include "runner/hero_controller_internal.h"

namespace md {

using namespace hero_detail;

// The guide panel's text and arrow for a tutorial step.
void hero_detail::ShowGuide(const LangList& texts, Vec3 arrowAngles, bool arrowShown) {
  // Without a guide panel nothing is shown. A language index outside the text list leaves the text
  // already on the panel, so the arrow can change while the words stay.
  GameObject* panel = Modules::panelGameGuide.Get();
  if (!panel) return;
  if (GameObject* text = Modules::GetChildObject(panel, "TextGuide"))
    if (auto* display = text->GetComponent<TextDisplay>())
      if (Modules::indexLanguage >= 0 && Modules::indexLanguage < static_cast<int>(texts.size()))
        display->SetText(texts[Modules::indexLanguage]);
  if (GameObject* arrow = Modules::GetChildObject(panel, "ArrowGuide")) {
    // The angles are written even when the arrow is hidden, so showing it later needs no second
    // turn.
    arrow->SetActive(arrowShown);
    arrow->GetTransform().SetLocalEulerAngles(arrowAngles);
  }
}

void HeroController::Describe(TypeBuilder<HeroController>& t) {
  // The operation names are the strings the runner passes to CallLater and CallRepeating, such as
  // "UpdateFarEnemy" in ReStart. Renaming a method here means renaming it in those calls too, and
  // the compiler will not catch a mismatch.
  t.Inherit<HeroModel>()
      .Field("numSpeedAni", &HeroController::numSpeedAni)
      .Field("numSpeedAct", &HeroController::numSpeedAct)
      .Field("moveLeftRight", &HeroController::moveLeftRight)
      .Field("speedMoveLeftRight", &HeroController::speedMoveLeftRight)
      .Field("speedMoveBack", &HeroController::speedMoveBack)
      .Field("jumpNormalHeight", &HeroController::jumpNormalHeight)
      .Field("speedJumpNormal", &HeroController::speedJumpNormal)
      .Field("jumpPowerHeight", &HeroController::jumpPowerHeight)
      .Field("speedJumpPower", &HeroController::speedJumpPower)
      .Field("jumpRocketHeight", &HeroController::jumpRocketHeight)
      .Field("speedJumpRocket", &HeroController::speedJumpRocket)
      .Field("jumpJumperHeight", &HeroController::jumpJumperHeight)
      .Field("speedJumpJumper", &HeroController::speedJumpJumper)
      .Field("jumpCableHeight", &HeroController::jumpCableHeight)
      .Field("speedJumpCable", &HeroController::speedJumpCable)
      .Field("jumpBonusHeight", &HeroController::jumpBonusHeight)
      .Field("speedJumpBonus", &HeroController::speedJumpBonus)
      .Field("balloonHeight", &HeroController::balloonHeight)
      .Field("speedBalloonFly", &HeroController::speedBalloonFly)
      .Field("timeFallJumper", &HeroController::timeFallJumper)
      .Field("timeFallPower", &HeroController::timeFallPower)
      .Field("timeFallNormal", &HeroController::timeFallNormal)
      .Field("pointCheckRay", &HeroController::pointCheckRay)
      .Field("pointShowHero", &HeroController::pointShowHero)
      .Field("myCollider", &HeroController::myCollider)
      .Field("readInput", &HeroController::readInput)
      .Field("startRunOnStart", &HeroController::startRunOnStart)
      .Operation("UpdateFarEnemy", &HeroController::UpdateFarEnemy)
      .Operation("CheckCeintBlock", &HeroController::CheckCeintBlock)
      .Operation("RemoveGuide", &HeroController::RemoveGuide)
      .Operation("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe)
      .Operation("SetBackObjectFollow", &HeroController::SetBackObjectFollow)
      .Operation("ReStart", &HeroController::ReStart)
      .Operation("UpdateXPoint", &HeroController::UpdateXPoint)
      .Operation("AudoHideChallenge", &HeroController::AudoHideChallenge)
      .Operation("UseSkis", &HeroController::UseSkis)
      .Operation("DestroyBalloon", &HeroController::DestroyBalloon)
      .Operation("ClearTrackAround", &HeroController::ClearTrackAround)
      .Operation("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone);
}

// ---- Life cycle ----------------------------------------------------------------------

void HeroController::OnCreate() {
  HeroModel::OnCreate();
  // The collider's authored size and height are kept once, before anything changes them. The roll
  // and the flights scale from these values and not from the current ones, so repeated calls
  // cannot shrink or widen the box further and further.
  if (GameObject* col = myCollider.Get()) {
    Vec3 s = col->GetTransform().LocalScale();
    originScaleX = s.x;
    originScaleY = s.y;
    originPointY = col->GetTransform().LocalPosition().y;
  }
}

void HeroController::Start() {
  body_ = Object().GetComponent<PhysicsBody>();
  physics_ = GetEngine().GetService<PhysicsWorld>();
  input_ = GetEngine().GetService<Input>();
  // The first camera controller found under any root is used. When there is none, camera_ stays
  // null, and the camera calls here test for that.
  for (GameObject* root : GetEngine().Roots())
    if ((camera_ = root->GetComponentInChildren<CameraController>(false))) break;
  if (startRunOnStart && onlyShowMenu == 0) {
    Modules::mainCharacter = Object().Ref();
    ReStart();
  }
}

void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  // A display model gives up its body as well as having it disabled. Passing 0 only stores the
  // value: it does not switch a disabled body on again.
  if (indexValue >= 1) {
    // A display model must not fall off its page.
    if (auto* body = Object().GetComponent<PhysicsBody>()) body->SetEnabled(false);
    body_ = nullptr;
  }
}

// Puts the lane change, the jump and the stumble back into their idle pair: not running, done. It
// leaves position, lane numbers and the buffered move alone, so a caller that interrupts a move
// has to place the runner itself.
void HeroController::ResetStatus() {
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  doneJumpHero = true;
  mesStartBack = false;
  doneBackHero = true;
}

void HeroController::ReStart() {
  // Display models have no run to restart. Past this point both a new run and a revive go through
  // the same reset, and the counters are left out of it on purpose of their longer lifetime.
  if (onlyShowMenu > 0) return;
  ResetFollowTime();
  ResetStatus();
  ResetDown(false, false);
  numberLaneOld = numberLaneNew = 0;
  handleJumpSkisWall = 0;
  addMoreMove = 0;
  // The runner returns to the middle lane but keeps its present height, and the old point is read
  // afterwards so that it matches the new place.
  SetPosition({0, Height(), 0});
  oldPointBefore = Position();
  overBonusRoad = false;
  checkFalling = false;
  EndBalloonFlight();
  listCollCheck.clear();
  stumbling_ = false;
  jumpCounted_ = false;
  skisSpent_ = false;
  AddForceHero(7);
  statusHero = StatusHero::run;
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1, Modules::moreSpeedAni,
             Modules::maxSpeedAni);
  // Pending calls must be dropped before the two below are made. Done later, this would cancel
  // them too; left out, each restart would add another repeating ceiling probe.
  CancelAllCalls();
  CallLater("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  CallRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

// ---- The per-frame step ----------------------------------------------------------------

void HeroController::Update() {
  // Only a display model or a stopped game halts the step altogether. In the other states, such as
  // the balloon flight, the movements below still run, and the InPlay test further down guards
  // just the world checks.
  if (onlyShowMenu >= 1 || Modules::statusGame == StatusGame::stop) return;
  // The spent mark outlives the hit until the board's panel has cleared useSkis. From then on a
  // new board can absorb a hit again.
  if (skisSpent_ && !Modules::useSkis) skisSpent_ = false;
  // Input comes before the movements, so a lane change requested now already moves the runner in
  // this frame.
  if (readInput) ReadInput();
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  if (mesFlyBalloon) RunFlyBalloon();
  // A body that has gone to sleep would no longer be simulated, so it is woken before the next
  // physics step.
  if (body_ && body_->IsSleeping()) body_->WakeUp();
  if (!InPlay()) return;
  Vec3 p = Position();
  // Falling below -5 on the bonus road leaves the road with reason 0. The return keeps the same
  // fall from reaching the test below, which would end the run.
  if (Modules::useBonus && p.y < -5) {
    SetDownBonusRoad(0);
    return;
  }
  if (OutOfWorld(p)) {
    // In a race, leaving the world leaves the room as a crash does: the
    // other device hears it at once and wins.
    RaceSession* race = FindRaceSession();
    // The race state is read before the session is told, so the choice at the end of this block
    // rests on how things stood when the runner fell out.
    const bool racing = race && race->RaceOn();
    if (racing) race->RunnerLeftWorld();
    Modules::startViewOnline = false;
    // With the status set to over, InPlay fails from the next frame on, so this ending is handled
    // once.
    Modules::statusGame = StatusGame::over;
    counters.endReason = "leftWorld";
    if (!racing) Modules::HandleGameOver();  // the race's result banks the run
  }
}

void HeroController::ReadInput() {
  if (!input_ || !InPlay()) return;
  // Each key is passed on with buffering allowed. If left and right are pressed in the same frame
  // from the middle lane, left starts at once, right finds it busy and is stored as 2, and it runs
  // when the left lane is reached.
  if (input_->GetKeyDown(InputKey::kLeft)) MoveLeft(true);
  if (input_->GetKeyDown(InputKey::kRight)) MoveRight(true);
  if (input_->GetKeyDown(InputKey::kUp)) MoveUp(true);
  if (input_->GetKeyDown(InputKey::kDown)) MoveDown(true);
  if (input_->GetKeyDown(InputKey::kHoverboard)) UseSkis();
}

// ---- Lanes -------------------------------------------------------------------------------

void HeroController::MoveLeft(bool checkMoreMove) {
  if (!InPlay()) return;
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = 1;
    return;
  }
  // Lane -1 is the leftmost. There the tutorial, the bonus road and the flights refuse a further
  // left move; in ordinary running it starts all the same, toward lane -2.
  if (numberLaneOld < 0 && (Tutorial() || Modules::useBonus || FlightActive())) return;
  // The tutorial advances only on the move it is asking for: left takes step 0 to 1, and right
  // takes step 1 to 2.
  if (Tutorial() && Modules::stepGuide == 0) {
    Modules::stepGuide = 1;
    ShowGuide(AllLanguages::playSwipeRight, {0, 0, 180}, true);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
  MoveHero(true);
  // The side clip plays on the ground or in a flight. During a jump or a fall the airborne clip is
  // left to continue.
  if ((doneJumpHero || FlightActive()) && !checkFalling) PlaySideClip(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
  if (!InPlay()) return;
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = 2;
    return;
  }
  // Mirror of the left side: lane 1 is the rightmost.
  if (numberLaneOld > 0 && (Tutorial() || Modules::useBonus || FlightActive())) return;
  if (Tutorial() && Modules::stepGuide == 1) {
    Modules::stepGuide = 2;
    ShowGuide(AllLanguages::playSwipeUp, {0, 0, 270}, true);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
  MoveHero(false);
  if ((doneJumpHero || FlightActive()) && !checkFalling) PlaySideClip(false);
}

void HeroController::MoveHero(bool moveLeft) {
  // While riding a wall, a move further into it is refused, and the target lane is put back to the
  // old one. A move away from it goes on below and counts from the old lane.
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
  }
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight;
  ResetFollowTime();
  // The centre of the lane being left is recorded, not the runner's exact x, so the old point lies
  // on a lane even when the move begins slightly off it.
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, Height(), 0};
  doneMoveLeftRight = false;
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  // The direction sign goes to Reached, which has to know from which side the target is
  // approached.
  sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
  stopMoveLeftRight = false;
  mesStartMove = true;
  // Starting a lane change uses up the buffer, so the move that AutoControlLast has just replayed
  // is not replayed again.
  addMoreMove = 0;
}

void HeroController::RunMoveHero() {
  // The balloon flight and the bonus launch take over the runner's path, so a sideways move must
  // not go on pulling at x.
  if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect)
    mesStartMove = false;
  if (stopMoveLeftRight || !mesStartMove) return;
  Vec3 p = Position();
  // Lanes are multiples of the lane width around x = 0: with the default width of 5, lane -1 lies
  // at x = -5 and lane 1 at x = 5.
  float targetX = static_cast<float>(numberLaneNew) * moveLeftRight;
  float dt = GetEngine().GetClock().DeltaTime();
  p.x = MoveToward(p.x, targetX, speedMove * dt);
  p.z = 0;
  SetPosition(p);
  if (Reached(targetX, p.x, static_cast<float>(sightCheckMove))) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  // The snap must come before AutoControlLast. It marks the movement as done and updates the old
  // lane; without that the buffered move would find the runner busy and be stored again.
  SnapToLane(numberLaneNew);
  ++counters.laneChanges;
  SetFallingAfterAction(true, true);
  AutoControlLast();
}

// Ends any lane change on the given lane without counting it, because pick-ups use this as well.
// Height is kept, and the old point follows the new place.
void HeroController::SnapToLane(int lane) {
  mesStartMove = false;
  doneMoveLeftRight = true;
  numberLaneOld = numberLaneNew = lane;
  Vec3 p = Position();
  p.x = static_cast<float>(lane) * moveLeftRight;
  p.z = 0;
  SetPosition(p);
  oldPointBefore = p;
}

void HeroController::AutoControlLast() {
  if (!InPlay()) return;
  switch (addMoreMove) {
    case 1:
      // A buffered side move that would leave the outer lane is dropped here, although a direct
      // press there may still start.
      if (numberLaneOld != -1) MoveLeft(true);
      break;
    case 2:
      if (numberLaneOld != 1) MoveRight(true);
      break;
    case 3:
      MoveUp(true);
      break;
    case 4:
      MoveDown(true);
      break;
    default:
      break;
  }
}

void HeroController::CheckCeintBlock() {
  if (!InPlay() || Tutorial() || Modules::useBonus) return;
  GameObject* from = pointCheckRay.Get();
  RaycastHit hit;
  // Every half second a ray is cast straight up. Nothing overhead allows the hoverbike, and a hit
  // outside the "Default" layer forbids it. A hit on the "Default" layer leaves the last answer
  // standing.
  if (!Raycast(from ? from->GetTransform().Position() : Position(), {0, 1, 0}, &hit)) {
    Modules::SetAllowHoverbike(true);
    return;
  }
  if (hit.collider && hit.collider->Object().Layer() != GetEngine().Layers().Find("Default"))
    Modules::SetAllowHoverbike(false);
}

void HeroController::RemoveGuide() {
  if (GameObject* panel = Modules::panelGameGuide.Get()) panel->SetActive(false);
  // The missions and challenge panels return only if there is a mission or challenge in use to
  // show.
  if (!Modules::dataMissionsUse.empty())
    if (GameObject* missions = Modules::panelMissions.Get()) missions->SetActive(true);
  if (!Modules::dataChallengeUse.empty())
    if (GameObject* challenge = Modules::panelChallenge.Get()) challenge->SetActive(true);
}

// ---- Helpers ------------------------------------------------------------------------------------


bool HeroController::Playing() const {
  ClipPlayer* player = aniHero.Get();
  return player && player->IsPlaying();
}

Vec3 HeroController::Position() const {
  return Object().GetTransform().Position();
}
void HeroController::SetPosition(Vec3 p) {
  Object().GetTransform().SetPosition(p);
}

void HeroController::SetColliderHalf(bool half) {
  GameObject* col = myCollider.Get();
  if (!col) return;
  Transform& t = col->GetTransform();
  Vec3 s = t.LocalScale();
  Vec3 p = t.LocalPosition();
  // Scale and centre are halved together so the box shrinks toward its foot. With the default
  // scale of 1 and centre of 0.5, a unit-high box goes to 0.5 and 0.25, and its foot stays at 0.
  // Width is untouched, so a flight's wide box is kept.
  s.y = half ? originScaleY * 0.5f : originScaleY;
  p.y = half ? originPointY * 0.5f : originPointY;
  t.SetLocalScale(s);
  t.SetLocalPosition(p);
}

bool HeroController::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit) const {
  // Without a physics world each ray counts as a miss and `hit` is not filled in.
  if (!physics_) return false;
  Ray ray;
  ray.origin = origin;
  ray.direction = direction;
  // The runner's own object is ignored, as a ray starting inside its collider could otherwise hit
  // it first.
  ray.ignore = &Object();
  return physics_->Raycast(ray, hit);
}

void HeroController::ResetFollowTime() {
  if (camera_) camera_->ResetTimeFollow();
}

void HeroController::SetFollowTime(float t) {
  // Shorter times are raised to the minimum follow time.
  if (camera_) camera_->timeFollow = t < kMinFollowTime ? kMinFollowTime : t;
}

}  // namespace md
