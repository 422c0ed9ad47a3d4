// The main camera: it waits for its intro to reach "CameraMenuRun", then
// follows the runner from behind and above with a damped spring on position
// and angles. The runner's actions loosen or tighten the follow (timeFollow),
// a scripted shot parks it for a while, it can follow another object for a
// moment, and under a roof it sits lower the higher the runner climbs.
//
// State: everything below lives for the scene; CallStart resets it for a run.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace md {

class Animator;

// What the camera asks of the object it follows when that is the runner (the
// runner's controller implements it). An object without it is not a runner:
// the tunnel rule is skipped for it.
class CameraFollowed {
 public:
  virtual ~CameraFollowed() = default;
  // True while the runner is hidden for the launch onto the bonus road.
  virtual bool HiddenForBonusRoad() const = 0;
};

class CameraController : public Component {
  MD_COMPONENT(CameraController)

 public:
  static constexpr float kCheckEvery = 0.1f;  // seconds between looks at the intro

  // Tuning.
  float timeFollow = 0.25f;    // seconds; the runner changes it during play
  Vec3 originPoint;            // start position, also the offset from the runner
  Vec3 originAngle;            // start angles (degrees), also the angle offset
  float heightBasic = -1;      // ground level of the normal road
  float heightUnder = -20.7f;  // ground level of an underground road
  float numConver = 2.5f;      // divisor of the tunnel lowering
  float heightMaxAllow = 15;   // height above the ground the tunnel rule covers

  // State.
  float originTimeFollow = 0.25f;
  Vec3 originDeltaPoint, deltaPoint, deltaAngle;
  bool mesStartFollow = false;
  Vec3 velocityPoint, velocityRotate;
  ObjectRef objectFollow;
  bool allowFollow = true;

  static void Describe(TypeBuilder<CameraController>& t);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void CallStart();
  void ResetTimeFollow() { timeFollow = originTimeFollow; }
  void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
  void UpdateDeltaPoint(Vec3 addMore) { deltaPoint = deltaPoint + addMore; }
  void SetObjectFollow(GameObject* newObject) { objectFollow = newObject; }
  void ResetPointAngle();
  void SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow);
  void StartAllowFollow() { allowFollow = true; }
  void CheckDoneAnimation();

  // The offset in use after the tunnel rule, for the followed object.
  Vec3 FollowOffset(const GameObject& followed);

 private:
  Animator* animator_ = nullptr;
  // The followed object's runner interface, looked up once per object.
  const GameObject* runnerOf_ = nullptr;
  const CameraFollowed* runner_ = nullptr;
};

}  // namespace md
