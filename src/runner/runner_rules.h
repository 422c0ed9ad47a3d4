// The runner's arithmetic and decisions, apart from any scene so they can be
// tested with tables: how a contact is read, how a lane change or a jump
// steps, which jump a swipe up starts, the world box, the clip speeds, and
// the questions asked of an animation kind.
#pragma once

#include "platform/engine/math.h"
#include "runner/barrier_types.h"
#include "runner/runner_types.h"

namespace md {

// ---- Contacts ---------------------------------------------------------------

// What the classification needs to know about one contact begin.
struct ContactFacts {
  bool hasPoint = true;
  Vec3 point;       // the contact point, world space
  Vec3 localPoint;  // the same in the runner collider's space (a unit box, scale included)
  bool rolling = false;
  bool hasBarrier = false;  // the touched object carries a barrier record
  TypeBarrier typeBarrier = TypeBarrier::normal;
  bool isWallLeft = false, isWallRight = false;
  Vec3 otherPosition;  // the touched object's origin
  float otherScaleY = 1;
  float laneX = 0;  // oldPointBefore.x: the lane the runner stands on or left
  float runnerZ = 0;
};

// Sorts a contact into landing (bottom), side bump (left/right), crash
// (front) or slowdown (slower). The thresholds are for the runner's box as
// authored: its bottom face sits at local y -0.5, its sides at x ±0.5.
TypeCollider ClassifyContact(const ContactFacts& f);

// ---- Movement ---------------------------------------------------------------

// `current` moved toward `target` by at most `maxStep`, stopping on it.
float MoveToward(float current, float target, float maxStep);
Vec3 MoveToward(Vec3 current, Vec3 target, float maxStep);

// True once a move heading `sight` (+1 right or up, -1 left or down) has
// reached or passed `target`.
inline bool Reached(float target, float now, float sight) {
  return (target - now) * sight <= 0;
}

// Outside the world box a run is over: strictly below -50, or beyond ±10.
inline bool OutOfWorld(Vec3 p) {
  return p.y < -50 || p.x > 10 || p.x < -10;
}

// ---- Jumps ------------------------------------------------------------------

enum class JumpKind { normal, power, jumper, rocket, cable, bonus };

struct JumpTuning {
  float numSpeedAct = 2;
  float jumpNormalHeight = 5, speedJumpNormal = 1;
  float jumpPowerHeight = 7, speedJumpPower = 1;
  float jumpRocketHeight = 20, speedJumpRocket = 1;
  float jumpJumperHeight = 20, speedJumpJumper = 1;
  float jumpCableHeight = 20, speedJumpCable = 1;
  float jumpBonusHeight = 10, speedJumpBonus = 1;
};

struct JumpFlags {
  bool bonusLaunch = false;  // bonusEffect and not yet over the bonus road
  bool useJumper = false, useRocket = false, useCable = false, usePower = false;
  bool roofHit = false;  // the upward probe hit something
  float roofY = 0;       // where
};

struct JumpPlan {
  JumpKind kind = JumpKind::normal;
  float maxHeight = 0;
  float speed = 0;  // units per second at the start of the rise
  bool kinematic = false;
  float timeLerp = 1;  // the camera's follow time while rising
};

// The jump a swipe (or an item) starts from height `y`. Super sneakers under
// a roof closer than their height plus 3.6 give a normal jump.
JumpPlan PlanJump(const JumpTuning& t, const JumpFlags& f, float y);

// The camera's follow time during a flight scales with the height; from the
// ground or below that would be zero or negative, and the spring divides by
// it, so it never drops below a small positive time.
inline constexpr float kMinFollowTime = 0.01f;
inline float FlightFollowTime(float timeLerp, float height) {
  float t = timeLerp * height;
  return t < kMinFollowTime ? kMinFollowTime : t;
}

// ---- Animation ----------------------------------------------------------------

// CallAniNew's speed: base × speedMore + speedAdd, capped at maxSpeed unless
// that is -1.
inline float AniSpeed(float numSpeedAni, float speedMore, float speedAdd, float maxSpeed) {
  float s = numSpeedAni * speedMore + speedAdd;
  return maxSpeed != -1 && s > maxSpeed ? maxSpeed : s;
}
// How long one play of a clip of `length` takes at `speed`; a clip that does
// not move (speed 0 or below) takes no time for whoever waits on it.
inline float MenuPlayTime(float length, float speed) {
  return speed > 0 ? length / speed : 0;
}

inline int KindValue(TypeAniRun k) {
  return static_cast<int>(k);
}
// The run kinds runNormal … runJumper (2–10).
inline bool IsRunKind(TypeAniRun k) {
  return KindValue(k) >= 2 && KindValue(k) <= 10;
}
// jumpNormal … jumpSkisMagnetPower (12–19).
inline bool IsJumpKind(TypeAniRun k) {
  return KindValue(k) >= 12 && KindValue(k) <= 19;
}
// Jump and fall kinds (12–26): a return to the run clip waits for the landing.
inline bool IsJumpOrFallKind(TypeAniRun k) {
  return KindValue(k) >= 12 && KindValue(k) <= 26;
}

// The five queries over kinds, with the item flags they depend on.
struct KindQueries {
  bool runBasic, allowReturnRun, allowJump, allowDown, allowSkis;
};
KindQueries QueryKind(TypeAniRun now, bool flight, bool useSkis);

}  // namespace md
