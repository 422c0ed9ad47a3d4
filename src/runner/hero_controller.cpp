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
#include "runner/barrier_information.h"
#include "runner/bonus_trap.h"
#include "runner/item_information.h"
#include "runner/shadow_fixed.h"
#include "state/modules.h"

namespace md {

namespace {

bool FlightActive() {
  return Modules::useJumper || Modules::useRocket || Modules::useCable;
}
bool InPlay() {
  return Modules::statusGame == StatusGame::play;
}
bool Tutorial() {
  return Modules::gameGuide == "YES";
}

// The guide panel's text and arrow for a tutorial step.
void ShowGuide(const LangList& texts, Vec3 arrowAngles, bool arrowShown) {
  GameObject* panel = Modules::panelGameGuide.Get();
  if (!panel) return;
  if (GameObject* text = Modules::GetChildObject(panel, "TextGuide"))
    if (auto* display = text->GetComponent<TextDisplay>())
      if (Modules::indexLanguage >= 0 && Modules::indexLanguage < static_cast<int>(texts.size()))
        display->SetText(texts[Modules::indexLanguage]);
  if (GameObject* arrow = Modules::GetChildObject(panel, "ArrowGuide")) {
    arrow->SetActive(arrowShown);
    arrow->GetTransform().SetLocalEulerAngles(arrowAngles);
  }
}

}  // namespace

void HeroController::Describe(TypeBuilder<HeroController>& t) {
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
      .Operation("ReStart", &HeroController::ReStart);
}

// ---- Life cycle ----------------------------------------------------------------------

void HeroController::OnCreate() {
  HeroModel::OnCreate();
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
  for (GameObject* root : GetEngine().Roots())
    if ((camera_ = root->GetComponentInChildren<CameraController>(false))) break;
  if (startRunOnStart && onlyShowMenu == 0) {
    Modules::mainCharacter = Object().Ref();
    ReStart();
  }
}

void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  if (indexValue >= 1) {
    // A display model must not fall off its page.
    if (auto* body = Object().GetComponent<PhysicsBody>()) body->SetEnabled(false);
    body_ = nullptr;
  }
}

void HeroController::ResetStatus() {
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  doneJumpHero = true;
  mesStartBack = false;
  doneBackHero = true;
}

void HeroController::ReStart() {
  if (onlyShowMenu > 0) return;
  ResetFollowTime();
  ResetStatus();
  ResetDown(false, false);
  numberLaneOld = numberLaneNew = 0;
  handleJumpSkisWall = 0;
  addMoreMove = 0;
  SetPosition({0, Height(), 0});
  oldPointBefore = Position();
  overBonusRoad = false;
  checkFalling = false;
  listCollCheck.clear();
  stumbling_ = false;
  jumpCounted_ = false;
  skisSpent_ = false;
  AddForceHero(7);
  statusHero = StatusHero::run;
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1, Modules::moreSpeedAni,
             Modules::maxSpeedAni);
  CancelAllCalls();
  CallLater("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  CallRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

// ---- The per-frame step ----------------------------------------------------------------

void HeroController::Update() {
  if (onlyShowMenu >= 1 || Modules::statusGame == StatusGame::stop) return;
  if (skisSpent_ && !Modules::useSkis) skisSpent_ = false;
  if (readInput) ReadInput();
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  if (body_ && body_->IsSleeping()) body_->WakeUp();
  if (!InPlay()) return;
  Vec3 p = Position();
  if (Modules::useBonus && p.y < -5) {
    SetDownBonusRoad(0);
    return;
  }
  if (OutOfWorld(p)) {
    Modules::startViewOnline = false;
    Modules::statusGame = StatusGame::over;
    counters.endReason = "leftWorld";
  }
}

void HeroController::ReadInput() {
  if (!input_ || !InPlay()) return;
  if (input_->GetKeyDown(InputKey::kLeft)) MoveLeft(true);
  if (input_->GetKeyDown(InputKey::kRight)) MoveRight(true);
  if (input_->GetKeyDown(InputKey::kUp)) MoveUp(true);
  if (input_->GetKeyDown(InputKey::kDown)) MoveDown(true);
}

// ---- Lanes -------------------------------------------------------------------------------

void HeroController::MoveLeft(bool checkMoreMove) {
  if (!InPlay()) return;
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = 1;
    return;
  }
  if (numberLaneOld < 0 && (Tutorial() || Modules::useBonus || FlightActive())) return;
  if (Tutorial() && Modules::stepGuide == 0) {
    Modules::stepGuide = 1;
    ShowGuide(AllLanguages::playSwipeRight, {0, 0, 180}, true);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
  MoveHero(true);
  if ((doneJumpHero || FlightActive()) && !checkFalling) PlaySideClip(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
  if (!InPlay()) return;
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = 2;
    return;
  }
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
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
  }
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight;
  ResetFollowTime();
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, Height(), 0};
  doneMoveLeftRight = false;
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
  stopMoveLeftRight = false;
  mesStartMove = true;
  addMoreMove = 0;
}

void HeroController::RunMoveHero() {
  if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect)
    mesStartMove = false;
  if (stopMoveLeftRight || !mesStartMove) return;
  Vec3 p = Position();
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
  mesStartMove = false;
  doneMoveLeftRight = true;
  Vec3 p = Position();
  p.x = static_cast<float>(numberLaneNew) * moveLeftRight;
  p.z = 0;
  SetPosition(p);
  numberLaneOld = numberLaneNew;
  oldPointBefore = p;
  ++counters.laneChanges;
  SetFallingAfterAction(true, true);
  AutoControlLast();
}

void HeroController::AutoControlLast() {
  if (!InPlay()) return;
  switch (addMoreMove) {
    case 1:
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
  if (!Raycast(from ? from->GetTransform().Position() : Position(), {0, 1, 0}, &hit)) {
    Modules::allowUseHoverbike = true;
    return;
  }
  if (hit.collider && hit.collider->Object().Layer() != GetEngine().Layers().Find("Default"))
    Modules::allowUseHoverbike = false;
}

void HeroController::RemoveGuide() {
  if (GameObject* panel = Modules::panelGameGuide.Get()) panel->SetActive(false);
  if (!Modules::dataMissionsUse.empty())
    if (GameObject* missions = Modules::panelMissions.Get()) missions->SetActive(true);
  if (!Modules::dataChallengeUse.empty())
    if (GameObject* challenge = Modules::panelChallenge.Get()) challenge->SetActive(true);
}

// ---- Jump, roll and gravity ------------------------------------------------------------------

void HeroController::MoveUp(bool checkMoreMove) {
  if (!InPlay()) return;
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
  ResetDown(false, false);
  checkFalling = false;
  if (doneMoveLeftRight && doneJumpHero && doneBackHero)
    oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, Height(), 0};
  JumpTuning tuning{numSpeedAct,     jumpNormalHeight, speedJumpNormal, jumpPowerHeight,
                    speedJumpPower,  jumpRocketHeight, speedJumpRocket, jumpJumperHeight,
                    speedJumpJumper, jumpCableHeight,  speedJumpCable,  jumpBonusHeight,
                    speedJumpBonus};
  JumpFlags flags;
  flags.bonusLaunch = Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad;
  flags.useJumper = Modules::useJumper;
  flags.useRocket = Modules::useRocket;
  flags.useCable = Modules::useCable;
  flags.usePower = Modules::usePower;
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
  countTimeFallNormal = 0;
  speedJump = plan.speed;
  timeLerpJump = plan.timeLerp;
  maxHeightJump = plan.maxHeight;
  if (body_) body_->isKinematic = plan.kinematic;
  switch (plan.kind) {
    case JumpKind::bonus:
      Modules::startBonusRoad = false;
      if (GameObject* bg = Modules::panelBGEffectBonus.Get()) {
        bg->SetActive(true);
        if (auto* a = bg->GetComponent<Animator>()) a->SetTrigger("TriOpen");
      }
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
      if (Modules::usePower) countTimeFallPower = 0;
      break;
  }
  doneJumpHero = false;
  if (body_) {
    body_->useGravity = false;
    body_->interpolate = false;
  }
  mesStartJump = true;
  addMoreMove = 0;
  timeBeginJump = 1;
  jumpCounted_ = true;
  SetFollowTime(FlightActive() ? FlightFollowTime(timeLerpJump, y) : timeLerpJump);
}

void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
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
  if (FlightActive() && p.y < itemHeight) {
    SetFollowTime(FlightFollowTime(timeLerpJump, p.y));
    if (camera_) {
      Vec3 a = camera_->deltaAngle;
      a.x = std::max(0.0f, a.x - 70 * dt);
      camera_->deltaAngle = a;
    }
  }
}

void HeroController::SetFallJumpHero() {
  if (handleJumpSkisWall != 0) {
    handleJumpSkisWall = 0;
    GetCollWhenBack();
    HandleBackHero(0.5f);
    return;
  }
  RemoveSpeedSlow();
  // The jetpack and the hoverbike hover while their timers run (the power-up
  // panels end them).
  if (Modules::useRocket || Modules::useCable) return;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    if (Modules::startBonusRoad) {
      Modules::statusGame = StatusGame::play;
      Modules::startBonusRoad = false;
      ResetStatus();
      hideMeshBonus = false;
      if (auto* shadow = Object().GetComponent<ShadowFixed>()) shadow->SetActiveShadow(true);
      for (GameObject* child : Object().Children()) child->SetActive(true);
      SetAniFalling();
      ResetFollowTime();
    } else {
      if (!hideMeshBonus) {
        GameObject* bg = Modules::panelBGEffectBonus.Get();
        auto* a = bg ? bg->GetComponent<Animator>() : nullptr;
        if (a && a->IsInState("BGEffectBonusRoadShow")) {
          hideMeshBonus = true;
          if (auto* shadow = Object().GetComponent<ShadowFixed>()) shadow->SetActiveShadow(false);
          numberLaneOld = numberLaneNew = 0;
          SetPosition({0, Height(), 0});
          oldPointBefore = Position();
          if (camera_)
            camera_->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, Modules::timeShowChest, 1);
          a->SetTrigger("TriClose");
        }
      }
      Vec3 p = Position();
      p.y = jumpBonusHeight;
      SetPosition(p);
      return;
    }
  }
  const float dt = GetEngine().GetClock().DeltaTime();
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
  SetRigibodyNormal();
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, Height(), 0};
  AddForceHero(7);
  // The flight items' own ends belong to the power-ups.
  if (Modules::useJumper || Modules::useRocket || Modules::useCable) {
    Modules::useJumper = Modules::useRocket = Modules::useCable = false;
    ResetFollowTime();
  }
}

void HeroController::MoveDown(bool checkMoreMove) {
  if (!InPlay()) return;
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
  AddForceHero(20);
  PlayRollClip();
  SetColliderHalf(true);
  isDown = true;
  mesStartJump = false;
  doneJumpHero = true;
  addMoreMove = 0;
  if (handleJumpSkisWall != 0) {
    GetCollWhenBack();
    HandleBackHero(1);
  }
}

bool HeroController::ResetDown(bool addFore, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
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
  if (checkDown && !CheckNearGround(5.5f) && !isDown) {
    checkFalling = true;
    SetAniFalling();
    return true;
  }
  return false;
}

void HeroController::AddForceHero(float value) {
  if (!body_) return;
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
  if (!Raycast(origin, {0, -1, 0}, &hit)) return true;
  const BonusTrap* trap = nullptr;
  if (hit.collider)
    for (size_t i = 0; i < hit.collider->Object().ComponentSlots() && !trap; ++i)
      trap = dynamic_cast<const BonusTrap*>(hit.collider->Object().ComponentAt(i));
  if (trap) return !trap->GetStatusTrap();
  return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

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
    if ((o.Layer() == terrain && !b) || (b && b->neverDestroy)) {
      result = hit.point.y;
      break;
    }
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
    default:
      break;
  }
  if (clip && *clip) PlayOnce(*clip, kind, 1);
  statusHero = StatusHero::fall;
}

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
      }
      break;
    case TypeCollider::left:
    case TypeCollider::right: {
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
      if (!doneBackHero || Modules::statusGame != StatusGame::play) break;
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
  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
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
      delay = 3;
      break;
  }
  if (GameObject* challenge = Modules::panelChallenge.Get()) challenge->SetActive(false);
  Modules::statusGame = StatusGame::over;
  const std::string name(TypeFallingName(typeDie));
  ++counters.crashes[name];
  counters.crash = name;
  counters.endReason = "crash";
  CallLater("ShowBoxSaveMe", delay);
}

void HeroController::ColliderObjectSlowSpeed() {
  if (!InPlay() || Tutorial()) return;
  --Modules::distanceEnemy;
  if (Modules::distanceEnemy <= 0) {
    if (Modules::useSkis) {
      Modules::useSkis = false;  // the board's panel closing ends it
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

void HeroController::RebornSkis() {
  // One hit spends one board: the contacts that follow it in the steps before
  // the board's panel closes are the same hit.
  if (skisSpent_) return;
  skisSpent_ = true;
  Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
  if (physics_) {
    GameObject* runner = Modules::mainCharacter.Get();
    Vec3 at = runner ? runner->GetTransform().Position() : Position();
    physics_->OverlapSphere(at, Modules::rangeReborn * Modules::speedGame, overlapScratch_);
    for (Collider* c : overlapScratch_) {
      GameObject& o = c->Object();
      if (auto* b = o.GetComponent<BarrierInformation>()) {
        GameObject* root = b->parentBarrier.Get();
        if (root && !b->neverDestroy) root->SetActive(false);
      } else if (auto* item = o.GetComponent<ItemInformation>()) {
        if (item->typeItem != TypeItems::nextGate && item->typeItem != TypeItems::startTunner &&
            item->typeItem != TypeItems::endTunner)
          o.SetActive(false);
      }
    }
  }
  Modules::distanceEnemy = 2;
  statusHero = StatusHero::run;
}

void HeroController::ShowBoxSaveMe() {
  if (Modules::statusGame == StatusGame::stop || Modules::startViewOnline) return;
  if (Modules::statusGame != StatusGame::over) return;
  if (GameObject* box = Modules::mesSaveMeBox.Get()) {
    box->SetActive(true);
    if (auto* a = box->GetComponent<Animator>()) a->SetTrigger("TriOpen");
  }
}

void HeroController::SetBackObjectFollow() {
  ResetFollowTime();
  if (camera_) camera_->SetObjectFollow(Modules::mainCharacter.Get());
}

void HeroController::SetStopGame() {
  SetRigibodyNormal();
  CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, std::min(numSpeedAni, 1.0f));
  statusHero = StatusHero::fallB;
  Modules::statusGame = StatusGame::stop;
  CancelAllCalls();
}

void HeroController::SetDownBonusRoad(int reason) {
  (void)reason;
  Modules::useBonus = false;
}

// ---- Animation control ------------------------------------------------------------------------

void HeroController::CallAniNew(const AnimationClipRef& aniClip, TypeAniRun typeAni, bool loopAni,
                                float speedMore, float speedAdd, float maxSpeed) {
  ClipPlayer* player = aniHero.Get();
  if (!player || !aniClip) return;
  mesAniRunNow = typeAni;
  if (ClipPlayer::ClipState* s = player->AddClip(aniClip)) {
    s->speed = AniSpeed(numSpeedAni, speedMore, speedAdd, maxSpeed);
    s->time = 0;
    s->wrap = loopAni ? WrapMode::kLoop : WrapMode::kOnce;
  }
  player->Play(aniClip);
}

float HeroController::CallAniMenu(const AnimationClipRef& aniClip, float speedAni, bool loopAni) {
  ClipPlayer* player = aniHero.Get();
  if (!player || !aniClip) return 0;
  float length = 0;
  if (ClipPlayer::ClipState* s = player->AddClip(aniClip)) {
    s->speed = speedAni;
    s->wrap = loopAni ? WrapMode::kLoop : WrapMode::kOnce;
    length = s->Length();
  }
  player->Play(aniClip);
  return MenuPlayTime(length, speedAni);
}

void HeroController::ReturnRunBasic() {
  const StatusGame s = Modules::statusGame;
  if (s == StatusGame::over && statusHero == StatusHero::fallB && !Playing()) {
    if (GameObject* crack = Modules::panelCrackGlass.Get(); crack && !crack->ActiveSelf()) {
      crack->SetActive(true);
      Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
      if (camera_) camera_->timeFollow = camera_->originTimeFollow;
    }
    return;
  }
  if (s == StatusGame::play && !IsRunKind(mesAniRunNow) && !Playing()) SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
  if (ResetDown(true, true) || overBonusRoad) return;
  if (autoReturn && !CheckAniAllowReturnRun()) return;
  const bool hoverboard =
      typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet;
  if (mesAniRunNow == TypeAniRun::callSkis) {
    const TypeAniRun style =
        typeAniRun == TypeAniRun::runSkisMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    CallAniNew(*RunClipOf(style), style, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  if (const AnimationClipRef* clip = RunClipOf(typeAniRun))
    CallAniNew(*clip, typeAniRun, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
  (void)hoverboard;
  statusHero = StatusHero::run;
  AutoControlLast();
}

const AnimationClipRef* HeroController::RunClipOf(TypeAniRun style) const {
  switch (style) {
    case TypeAniRun::runNormal:
      return &aniRunNormal;
    case TypeAniRun::runMagnet:
      return &aniRunMagnet;
    case TypeAniRun::runSkis:
      return &aniRunSkis;
    case TypeAniRun::runSkisMagnet:
      return &aniRunSkisMagnet;
    case TypeAniRun::runRocket:
      return &aniRunRocket;
    case TypeAniRun::runRocketMagnet:
      return &aniRunRocketMagnet;
    case TypeAniRun::runCable:
      return &aniRunCable;
    case TypeAniRun::runCableMagnet:
      return &aniRunCableMagnet;
    case TypeAniRun::runJumper:
      return &aniRunJumper;
    default:
      return nullptr;
  }
}

bool HeroController::CheckAniRunBasic() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).runBasic;
}
bool HeroController::CheckAniAllowReturnRun() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).allowReturnRun;
}
bool HeroController::CheckAniAllowJump() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).allowJump;
}
bool HeroController::CheckAniAllowDown() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).allowDown;
}
bool HeroController::CheckAniAllowSkis() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).allowSkis;
}

void HeroController::PlayOnce(const AnimationClipRef& clip, TypeAniRun kind, float speedFactor) {
  CallAniNew(clip, kind, false, speedFactor, 0, -1);
}

const AnimationClipRef& HeroController::Pick(const std::vector<AnimationClipRef>& list) {
  if (list.empty()) return none_;
  return list[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(list.size())))];
}

void HeroController::PlaySideClip(bool left) {
  const AnimationClipRef* clip = nullptr;
  TypeAniRun kind = TypeAniRun::none;
  // Left and right kinds are laid out in the same order, 8 apart.
  const int side =
      left ? 0 : KindValue(TypeAniRun::moveNormalRight) - KindValue(TypeAniRun::moveNormalLeft);
  auto kindAt = [&](TypeAniRun leftKind) {
    return static_cast<TypeAniRun>(KindValue(leftKind) + side);
  };
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      clip = left ? &aniLeftNormal : &aniRightNormal;
      kind = kindAt(TypeAniRun::moveNormalLeft);
      break;
    case TypeAniRun::runMagnet:
      clip = left ? &aniLeftMagnet : &aniRightMagnet;
      kind = kindAt(TypeAniRun::moveMagnetLeft);
      break;
    case TypeAniRun::runSkis:
      clip = left ? &aniLeftSkis : &aniRightSkis;
      kind = kindAt(TypeAniRun::moveSkisLeft);
      break;
    case TypeAniRun::runSkisMagnet:
      clip = left ? &aniLeftSkisMagnet : &aniRightSkisMagnet;
      kind = kindAt(TypeAniRun::moveSkisMagnetLeft);
      break;
    case TypeAniRun::runRocket:
      clip = left ? &aniLeftRocket : &aniRightRocket;
      kind = kindAt(TypeAniRun::moveRocketLeft);
      break;
    case TypeAniRun::runRocketMagnet:
      clip = left ? &aniLeftRocketMagnet : &aniRightRocketMagnet;
      kind = kindAt(TypeAniRun::moveRocketMagnetLeft);
      break;
    case TypeAniRun::runCable:
      clip = &Pick(left ? aniLeftCable : aniRightCable);
      kind = kindAt(TypeAniRun::moveCableLeft);
      break;
    case TypeAniRun::runCableMagnet:
      clip = &Pick(left ? aniLeftCableMagnet : aniRightCableMagnet);
      kind = kindAt(TypeAniRun::moveCableMagnetLeft);
      break;
    default:
      return;
  }
  PlayOnce(*clip, kind, 0.75f);
}

void HeroController::PlayJumpClip() {
  const bool power = Modules::usePower;
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      if (power)
        CallAniNew(Pick(aniJumpPower), TypeAniRun::jumpPower, true, 2, 0, -1);
      else
        PlayOnce(Pick(aniJumpNormal), TypeAniRun::jumpNormal, 1.75f);
      break;
    case TypeAniRun::runMagnet:
      if (power)
        CallAniNew(Pick(aniJumpMagnetPower), TypeAniRun::jumpMagnetPower, true, 2, 0, -1);
      else
        PlayOnce(Pick(aniJumpMagnet), TypeAniRun::jumpMagnet, 1.75f);
      break;
    case TypeAniRun::runSkis:
      if (power)
        PlayOnce(Pick(aniJumpSkisPower), TypeAniRun::jumpSkisPower, 1.75f);
      else
        PlayOnce(Pick(aniJumpSkis), TypeAniRun::jumpSkis, 1.75f);
      break;
    case TypeAniRun::runSkisMagnet:
      if (power)
        PlayOnce(Pick(aniJumpSkisMagnetPower), TypeAniRun::jumpSkisMagnetPower, 1.75f);
      else
        PlayOnce(Pick(aniJumpSkisMagnet), TypeAniRun::jumpSkisMagnet, 1.75f);
      break;
    default:
      break;
  }
}

void HeroController::PlayRollClip() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      PlayOnce(Pick(aniDownNormal), TypeAniRun::downNormal, 1);
      break;
    case TypeAniRun::runMagnet:
      PlayOnce(Pick(aniDownMagnet), TypeAniRun::downMagnet, 1);
      break;
    case TypeAniRun::runSkis:
      PlayOnce(Pick(aniDownSkis), TypeAniRun::downSkis, 1);
      break;
    case TypeAniRun::runSkisMagnet:
      PlayOnce(Pick(aniDownSkisMagnet), TypeAniRun::downSkisMagnet, 1);
      break;
    default:
      break;
  }
}

// ---- Helpers ------------------------------------------------------------------------------------

bool HeroController::Flying() const {
  return FlightActive();
}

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
  s.y = half ? originScaleY * 0.5f : originScaleY;
  p.y = half ? originPointY * 0.5f : originPointY;
  t.SetLocalScale(s);
  t.SetLocalPosition(p);
}

bool HeroController::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit) const {
  if (!physics_) return false;
  Ray ray;
  ray.origin = origin;
  ray.direction = direction;
  ray.ignore = &Object();
  return physics_->Raycast(ray, hit);
}

void HeroController::ResetFollowTime() {
  if (camera_) camera_->ResetTimeFollow();
}

void HeroController::SetFollowTime(float t) {
  if (camera_) camera_->timeFollow = t < kMinFollowTime ? kMinFollowTime : t;
}

}  // namespace md
