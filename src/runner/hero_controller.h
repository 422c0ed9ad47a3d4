// The runner: the character the player steers. It stays at z = 0 and moves
// only sideways between three lanes and up and down; the track scrolls toward
// it. Three movements run on pairs of flags (running, done): the lane change,
// the jump and the stumble back to the old lane; a request that finds its
// movement busy waits in a one-move buffer. Contacts with the world are read
// as landing, side bump (stumble), crash or slowdown.
//
// Lifetimes: tuning fields are the template's; everything under "run state"
// is set again by ReStart (a new run or a revive); the report counters live
// for the component (one per run until the main page restarts runs).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/collider.h"
#include "runner/barrier_types.h"
#include "runner/camera_controller.h"
#include "runner/hero_model.h"
#include "runner/runner_rules.h"
#include "runner/runner_types.h"
#include "runner/track_scenes.h"
#include "state/item_types.h"
#include "state/runner_control.h"

namespace md {

class BoxCollider;
class Collider;
class Input;
class PhysicsBody;
class PhysicsWorld;

// What a run did, for the run report. Each is counted when the action
// completes: a lane change on its lane, a jump or a fall on landing, a roll
// when the runner stands again, a stumble once it is back on its lane.
struct HeroCounters {
  int laneChanges = 0, jumps = 0, rolls = 0, stumbles = 0, landings = 0;
  std::map<std::string, int> crashes;  // by falling kind
  std::string crash = "none";          // the last crash's falling kind
  std::string endReason = "running";
  std::map<std::string, int> powerUps;  // starts (and renewals) by power-up code name
  // The scripted sequences: a balloon flight on its landing, a bonus road
  // when the runner is dropped onto it, a bonus box when one is reached.
  int balloonFlights = 0, bonusRoads = 0, bonusBoxes = 0;
};

// The jump tuning is a base so the component's fields and the jump arithmetic
// (PlanJump) read one set of values.
class HeroController : public HeroModel,
                       public CameraFollowed,
                       public JumpTuning,
                       public RunnerControl {
  MD_COMPONENT(HeroController)

 public:
  // ---- Tuning --------------------------------------------------------------
  // numSpeedAct and the jump heights and speeds come from JumpTuning.
  float numSpeedAni = 3;
  float moveLeftRight = 5;
  float speedMoveLeftRight = 1;
  float speedMoveBack = 1;
  // The balloon climbs at numSpeedAct x speedBalloonFly (10 units a second
  // with the characters' 2 x 5) to 30: three seconds, long enough to enjoy
  // the view and for the fog to hide the scene change, short enough not to
  // stall the run (at 100 and 1 it took 50 s). From 30 the fall under the
  // body's gravity of 40 takes 1.2 s.
  float balloonHeight = 30, speedBalloonFly = 5;
  float timeFallJumper = 2, timeFallPower = 0.3f, timeFallNormal = 0.2f;
  ObjectRef pointCheckRay, pointShowHero, myCollider;
  // Until the main page turns touches and keys into moves, the runner reads
  // the input layer's presses itself.
  bool readInput = true;
  // Until the main page creates the runner and starts runs, the game scene's
  // runner makes itself the run's runner and starts as soon as it can.
  bool startRunOnStart = false;

  // ---- Run state -----------------------------------------------------------
  StatusHero statusHero = StatusHero::run;
  TypeAniRun typeAniRun = TypeAniRun::runNormal;
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
  int onlyShowMenu = 0;
  int addMoreMove = 0;  // 0 none, 1 left, 2 right, 3 up, 4 down
  bool isDown = false;
  bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
  float speedMove = 1;
  int sightCheckMove = 1;
  int numberLaneOld = 0, numberLaneNew = 0;
  Vec3 oldPointBefore;
  bool mesStartJump = false, doneJumpHero = true, checkFalling = false;
  float speedJump = 1, timeLerpJump = 100, maxHeightJump = 100, timeBeginJump = 0;
  float countTimeFallJumper = 0, countTimeFallPower = 0, countTimeFallNormal = 0;
  bool mesStartBack = false, doneBackHero = true;
  float speedBack = 1;
  int sightCheckBack = 1;
  int handleJumpSkisWall = 0;  // 0 none, 1 riding a left wall, 2 a right wall
  TypeCollider typeCollider = TypeCollider::top;
  ObjectId checkEnterExitCol;
  // Held by handle: a barrier recycled or destroyed since reads as missing.
  std::vector<ComponentRef<Collider>> listCollCheck;
  bool hideMeshBonus = false, overBonusRoad = false;
  // The balloon flight: the balloon carried (a copy of the pick-up), the climb
  // speed, the time spent at the top, whether the top has been reached and
  // whether the climb is under way.
  ObjectRef myHotAirBalloon;
  float speedFlying = 1, runTimeFlying = 0;
  bool isFlying = false, mesFlyBalloon = false;
  float originScaleX = 1, originScaleY = 1, originPointY = 0.5f;
  // Power-up objects: the hoverboard worn now, the one hidden during a
  // flight, and a gate's camera target with the segment it came from.
  ObjectRef skisNow, skisHide, itemCamera, itemCameraParent;
  Vec3 itemCameraPlace;  // the gate's place on its segment
  std::string valueChallenge;  // the last challenge letter touched
  int indexChallenge = -1;

  HeroCounters counters;

  static void Describe(TypeBuilder<HeroController>& t);

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnContactBegin(const Contact& contact) override;
  void OnContactEnd(const Contact& contact) override;
  void OnTriggerEnter(Collider& other) override;

  bool HiddenForBonusRoad() const override { return hideMeshBonus; }

  // ---- Called by other parts --------------------------------------------------
  void MoveLeft(bool checkMoreMove);
  void MoveRight(bool checkMoreMove);
  void MoveUp(bool checkMoreMove);
  void MoveDown(bool checkMoreMove);
  void ReStart() override;
  void SetupShowMenu(int indexValue);
  Vec3 GetOldPoint() const { return oldPointBefore; }
  void ResetStatus();
  float GetGroundNear();
  void SetStopGame();

  // ---- Lanes (2.1) -------------------------------------------------------------
  void MoveHero(bool moveLeft);
  void RunMoveHero();
  void SetDoneMoveLeftRight();
  void AutoControlLast();
  void CheckCeintBlock();
  void RemoveGuide();

  // ---- Jump, roll, gravity --------------------------------------------------------
  void JumpHero();
  void RunJumpHero();
  void SetFallJumpHero();
  bool ResetDown(bool addFore, bool checkDown);
  bool SetFallingAfterAction(bool addFore, bool checkDown);
  void AddForceHero(float value);
  void RemoveForceHero(bool sleep);
  void SetRigibodyNormal();
  bool CheckNearGround(float heightCheck);
  void SetAniFalling();
  void HandleOnTerrain();

  // ---- Contacts and crashes ---------------------------------------------------------
  void ColliderWithBarrier(TypeFalling typeDie);
  void ColliderObjectSlowSpeed();
  void RemoveSpeedSlow();
  void UpdateFarEnemy();
  void BackHero(float timeMore);
  void RunBackHero();
  void SetDoneBackHero();
  void HandleBackHero(float timeMore);
  void GetCollWhenBack();
  void RebornSkis();
  // Closes the hoverboard the way its HUD panel does (see the definition).
  void EndHoverboard();
  void ShowBoxSaveMe();
  void SetBackObjectFollow();
  // The bonus road's end (the bonus-road sequence builds on it): a crash or a
  // fall there leaves the road instead of ending the run.
  void SetDownBonusRoad(int reason);

  // ---- Balloon flight and bonus road (hero_sequences.cpp) ---------------------------------
  // Takes the balloon pick-up `item`: a copy rides on the runner.
  void TakeBalloon(GameObject& item);
  void FlyBalloon();
  void RunFlyBalloon();
  void SetFallBalloon();
  void LandBalloon(GameObject& ground);
  void DestroyBalloon();
  void SetAniAddBalloon();
  void SetAniAddBonus();
  void CheckEffectBonusDone();

  // ---- Power-ups (hero_items.cpp) ------------------------------------------------------
  // Applies a collected item, or one bought with the in-run buttons (`useBuy`).
  void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
  void UseSkis();
  void RemoveSkisItem(bool setAni);
  void RemovePowerItem();
  void RemoveMagnetItem(bool setAni);
  void RemoveRocketItem(bool setAni);
  void RemoveJumperItem(bool setAni);
  void RemoveCableItem(bool setAni);
  void RemoveXPointItem();
  // Closes every HUD panel of `codeItem`, ending its power-up.
  void RemoveProgress(TypeItems codeItem);
  void ResetItemUse() override;
  void ClearTrackAround() override;
  void SetStatusRun() override { statusHero = StatusHero::run; }
  void SetLaneFollowItem(float pointItems);
  void CreateEffectItemFly(float speedMore);
  void RemoveEffectItemFly();
  void UpdateXPoint();
  void AudoHideChallenge();
  void SetAniAddMagnet();
  void SetAniRemoveMagnet();
  void SetAniRemoveSkis();
  void SetAniAddRocket();
  void SetAniAddCable();
  void SetAniAddJumper();
  void SetAniRemoveJumperRocketCable();
  void SetAniAfterFall();
  // Whether a HUD panel of `codeItem` is showing (closing ones included).
  bool PanelShows(TypeItems codeItem) const;

  // ---- Animation control --------------------------------------------------------------
  void CallAniNew(const AnimationClipRef& aniClip, TypeAniRun typeAni, bool loopAni,
                  float speedMore, float speedAdd, float maxSpeed);
  float CallAniMenu(const AnimationClipRef& aniClip, float speedAni, bool loopAni);
  void ReturnRunBasic();
  void SetReturnRunBasic(bool autoReturn);
  bool CheckAniRunBasic() const;
  bool CheckAniAllowReturnRun() const;
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;

  // The run clip of the style in force (none for styles without one).
  const AnimationClipRef* RunClipOf(TypeAniRun style) const;

 private:
  void ReadInput();
  bool Playing() const;  // the clip player is playing a clip
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  float Height() const { return Position().y; }
  void SetColliderHalf(bool half);
  void KeepRunHeight();
  // On `lane` at once, any lane change there ended.
  void SnapToLane(int lane);
  void AttachModel(const ObjectRef& model, const char* name);
  void HideSkisForFlight();
  void CountPowerUp(const char* codeName) { ++counters.powerUps[codeName]; }
  void PlayStyle();
  void PlaySideClip(bool left);
  void PlayJumpClip();
  void PlayRollClip();
  void PlayOnce(const AnimationClipRef& clip, TypeAniRun kind, float speedFactor);
  const AnimationClipRef& Pick(const std::vector<AnimationClipRef>& list);
  bool Raycast(Vec3 origin, Vec3 direction, struct RaycastHit* hit) const;
  void ResetFollowTime();
  void SetFollowTime(float t);
  TrackScenes* Track();
  void SetFog(bool on);
  // A balloon flight cut short (a crash, a revive): no fog, no balloon, the
  // body and camera back to normal.
  void EndBalloonFlight();

  PhysicsBody* body_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  Input* input_ = nullptr;
  CameraController* camera_ = nullptr;
  AnimationClipRef none_;
  std::vector<Collider*> overlapScratch_;
  bool stumbling_ = false;    // the pending back move is a stumble (counted at its end)
  bool jumpCounted_ = false;  // a jump is under way and counts when it lands
  // The hoverboard has taken a hit: until its panel has closed it (useSkis
  // false), later contacts of that hit are not absorbed a second time.
  bool skisSpent_ = false;
  // The camera is lifted for the balloon flight (until the landing).
  bool balloonCamera_ = false;
  void LowerBalloonCamera();
};

}  // namespace md
