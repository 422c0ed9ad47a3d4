/*
 * Moves the camera in two stages. Enabling it or calling CallStart books CheckDoneAnimation, which
 * polls the intro and then picks the target, sets the offsets and raises mesStartFollow. From then
 * on LateUpdate damps the camera toward the target plus those offsets while allowFollow holds.
 * SetPointAngle clears that flag for a fixed shot, and a delayed StartAllowFollow raises it again.
 */
#include "runner/camera_controller.h"

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "runner/camera_follow.h"
#include "state/modules.h"

namespace md {

void CameraController::Describe(TypeBuilder<CameraController>& t) {
  t.Field("timeFollow", &CameraController::timeFollow)
      .Field("originPoint", &CameraController::originPoint)
      .Field("originAngle", &CameraController::originAngle)
      .Field("heightBasic", &CameraController::heightBasic)
      .Field("heightUnder", &CameraController::heightUnder)
      .Field("numConver", &CameraController::numConver)
      .Field("heightMaxAllow", &CameraController::heightMaxAllow)
      .Operation("CallStart", &CameraController::CallStart)
      .Operation("ResetTimeFollow", &CameraController::ResetTimeFollow)
      .Operation("ResetDeltaPoint", &CameraController::ResetDeltaPoint)
      .Operation("ResetPointAngle", &CameraController::ResetPointAngle)
      .Operation("StartAllowFollow", &CameraController::StartAllowFollow)
      .Operation("CheckDoneAnimation", &CameraController::CheckDoneAnimation);
}

void CameraController::OnCreate() {
  // Keeps the authored value, because timeFollow is overwritten during play and the resets need it
  // back.
  originTimeFollow = timeFollow;
  allowFollow = true;
  animator_ = Object().GetComponent<Animator>();
}

void CameraController::OnEnable() {
  // Cancelling first leaves a single poll running.
  CancelAllCalls();
  CallLater("CheckDoneAnimation", kCheckEvery);
}

void CameraController::OnDisable() {
  CancelAllCalls();
}

void CameraController::CallStart() {
  // This also drops a StartAllowFollow still pending from a shot, so allowFollow is raised
  // directly below.
  CancelAllCalls();
  deltaPoint = deltaAngle = {};
  allowFollow = true;
  ResetPointAngle();
  timeFollow = originTimeFollow;
  CallLater("CheckDoneAnimation", kCheckEvery);
}

void CameraController::ResetPointAngle() {
  Transform& t = Object().GetTransform();
  t.SetLocalPosition(originPoint);
  t.SetLocalEulerAngles(originAngle);
}

void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay,
                                     float newTimeFollow) {
  // Takes effect once following resumes, and stays until something resets timeFollow.
  timeFollow = newTimeFollow;
  allowFollow = false;
  Transform& t = Object().GetTransform();
  t.SetLocalPosition(newPoint);
  t.SetLocalEulerAngles(newAngle);
  CallLater("StartAllowFollow", timeStay);
}

void CameraController::CheckDoneAnimation() {
  // Without an animator there is no intro to wait for.
  if (animator_ && !animator_->IsInState("CameraMenuRun")) {
    CallLater("CheckDoneAnimation", kCheckEvery);
    return;
  }
  objectFollow = Modules::mainCharacter.Get();
  if (animator_) animator_->SetEnabled(false);
  // originDeltaPoint keeps the untouched offset, so ResetDeltaPoint can undo UpdateDeltaPoint.
  deltaPoint = originDeltaPoint = originPoint;
  deltaAngle = originAngle;
  mesStartFollow = true;
}

Vec3 CameraController::FollowOffset(const GameObject& followed) {
  // The lowering goes into a copy, so it does not build up in deltaPoint from frame to frame.
  Vec3 offset = deltaPoint;
  // A failed lookup is remembered too, so an object without the interface is not searched again
  // each frame.
  if (runnerOf_ != &followed) {
    runnerOf_ = &followed;
    runner_ = followed.GetComponent<CameraFollowed>();
  }
  const CameraFollowed* runner = runner_;
  const bool flying = Modules::useJumper || Modules::useRocket || Modules::useCable;
  if (runner && !flying && Modules::statusGame != StatusGame::flyScene &&
      !runner->HiddenForBonusRoad() && !Modules::allowUseHoverbike) {
    const float y = followed.GetTransform().Position().y;
    // Anything below heightBasic is measured from the underground level. With the defaults, y 4 is
    // 5 above -1 and lowers the offset by 2; y -10.7 is 10 above -20.7 and lowers it by 4; from y
    // 14 up the offset is unchanged.
    const float ground = y < heightBasic ? heightUnder : heightBasic;
    offset.y = TunnelOffsetY(deltaPoint.y, y, ground, heightMaxAllow, numConver);
  }
  return offset;
}

void CameraController::LateUpdate() {
  GameObject* followed = objectFollow.Get();
  if (!mesStartFollow || !followed || !allowFollow) return;
  const float dt = GetEngine().GetClock().DeltaTime();
  Transform& t = Object().GetTransform();
  const Transform& target = followed->GetTransform();
  // A local position is steered toward a world one, which match only while the camera's parents
  // add no transform. velocityPoint carries the spring's speed between frames.
  t.SetLocalPosition(SmoothDamp(t.LocalPosition(), target.Position() + FollowOffset(*followed),
                                velocityPoint, timeFollow, dt));
  // Angles as plain numbers, no wrapping: the spring never turns the long way
  // round because the offsets stay within a quarter turn.
  t.SetLocalEulerAngles(SmoothDamp(t.LocalEulerAngles(), target.EulerAngles() + deltaAngle,
                                   velocityRotate, timeFollow, dt));
}

}  // namespace md
