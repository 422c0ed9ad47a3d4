#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "runner/barrier_information.h"
#include "runner/hero_controller.h"
#include "runner/item_information.h"
#include "state/modules.h"
#include "world/terrain_controller.h"

namespace md {

namespace {

// How far ahead the bot looks, in units of road.
constexpr float kLookAhead = 40;
// Seconds before a barrier reaches the runner at which each move is made:
// a jump rises in about 0.28 s, a roll halves the box at once. Lane changes
// are made as soon as a clearer lane is seen (see BeforeFrame).
constexpr float kJumpLead = 0.22f;
constexpr float kRollLead = 0.25f;

}  // namespace

AutopilotAction ActionFor(float bottomAboveFeet, float topAboveFeet, bool slowsOnly, bool ramp) {
  if (ramp || topAboveFeet <= 0.1f) return AutopilotAction::kNone;
  if (bottomAboveFeet >= 1.2f) return AutopilotAction::kRoll;  // a roll's box is 0.9 tall
  if (slowsOnly || topAboveFeet <= 1.6f) return AutopilotAction::kJump;
  return AutopilotAction::kDodge;
}

void Autopilot::Press(InputKey key) {
  input_->FeedKey(key, true);
  holding_ = true;
  held_ = key;
  ++presses_;
}

void Autopilot::Scan(Engine& engine, Vec3 feet) {
  for (Threat& t : lanes_) t = Threat{};
  auto* physics = engine.GetService<PhysicsWorld>();
  if (!physics) return;
  const LayerMask barriers = engine.Layers().Mask({"KVT-Barrier"});
  physics->OverlapSphere({0, feet.y, kLookAhead / 2}, kLookAhead / 2 + 10, found_, barriers,
                         QueryTriggers::kIgnore);
  for (Collider* c : found_) {
    const auto* b = c->Object().GetComponent<BarrierInformation>();
    if (b && (b->isWallLeft || b->isWallRight)) continue;
    const Bounds box = c->GetBounds();
    // Behind the runner's back it no longer matters.
    if (box.max.z < -0.5f || box.min.z > kLookAhead) continue;
    for (int lane = -1; lane <= 1; ++lane) {
      const float x = 5.0f * static_cast<float>(lane);
      if (box.max.x < x - 0.6f || box.min.x > x + 0.6f) continue;
      Threat& t = lanes_[lane + 1];
      const bool ramp = b && b->typeBarrier == TypeBarrier::neverFall;
      const float top = box.max.y - feet.y;
      if (top <= 0.1f && !ramp) continue;  // below the feet: the road or a roof stood on
      const AutopilotAction a =
          ActionFor(box.min.y - feet.y, top, b && b->typeBarrier == TypeBarrier::slowSpeed, ramp);
      if (a == AutopilotAction::kDodge) t.clearZ = std::min(t.clearZ, box.min.z);
      if (box.min.z < t.nearZ) {
        t.nearZ = box.min.z;
        t.farZ = box.max.z;
        t.bottom = box.min.y - feet.y;
        t.top = top;
        t.slowsOnly = b && b->typeBarrier == TypeBarrier::slowSpeed;
        t.ramp = ramp;
        t.any = true;
        t.nearest = c;
      }
    }
  }
}

// The lane with the longest stretch of road free of barriers that must be
// stepped around; the current lane wins ties, and a lane two away is only
// reached through a middle lane free beside the runner.
int Autopilot::ChooseLane(int lane) const {
  float clear[3];
  for (int l = 0; l < 3; ++l) clear[l] = lanes_[l].clearZ;
  int best = lane;
  for (int l = -1; l <= 1; ++l) {
    if (l == lane) continue;
    if (std::abs(l - lane) == 2 && clear[1] < 4) continue;
    if (clear[l + 1] > clear[best + 1] + 2) best = l;
  }
  return best;
}

int Autopilot::PowerUpLane(Engine& engine, Vec3 feet) {
  auto* physics = engine.GetService<PhysicsWorld>();
  if (!physics) return 2;
  physics->OverlapSphere({0, feet.y, kLookAhead / 2}, kLookAhead / 2, found_, kAllLayers,
                         QueryTriggers::kCollide);
  int lane = 2;
  float nearest = kLookAhead;
  for (Collider* c : found_) {
    const auto* item = c->Object().GetComponent<ItemInformation>();
    if (!item || !item->startNow || item->heightItem) continue;
    switch (item->typeItem) {
      case TypeItems::sneaker:
      case TypeItems::magnet:
      case TypeItems::jetpack:
      case TypeItems::xpoint:
      case TypeItems::hoverbike:
        break;
      default:
        continue;
    }
    const Vec3 at = c->Object().GetTransform().Position();
    if (at.z < 4 || at.z > nearest) continue;
    nearest = at.z;
    lane = std::clamp(static_cast<int>(std::lround(at.x / 5)), -1, 1);
  }
  return lane;
}

void Autopilot::BeforeFrame(Engine& engine) {
  if (!input_) input_ = engine.GetService<Input>();
  if (!input_) return;
  if (holding_) {
    input_->FeedKey(held_, false);
    holding_ = false;
    return;
  }
  if (skill_ <= 0 || Modules::statusGame != StatusGame::play) return;
  GameObject* runner = Modules::mainCharacter.Get();
  auto* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
  if (!hero) return;
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  // The tutorial's hoverboard step waits for the hoverboard.
  if (Modules::gameGuide == "YES" && Modules::stepGuide == 4 && !Modules::useSkis) {
    Press(InputKey::kHoverboard);
    cooldown_ = 4;
    return;
  }
  const Vec3 feet = runner->GetTransform().Position();
  Scan(engine, feet);

  const TerrainController* track = nullptr;
  for (GameObject* root : engine.Roots())
    if ((track = root->GetComponentInChildren<TerrainController>(false))) break;
  const float speed = std::max(
      1.0f, (track ? track->numEditSpeed : 24) * Modules::speedGame * Modules::speedAddMoreUse);
  // A less able bot sees the barrier later.
  const float late = 1 - skill_;

  const int lane = std::clamp(hero->numberLaneNew, -1, 1);
  // Each barrier in the bot's lane is judged once: a less able bot now and
  // then does not see it at all (never at skill 1).
  if (const Collider* nearest = lanes_[lane + 1].nearest; nearest != judged_) {
    judged_ = nearest;
    const int notice = 85 + static_cast<int>(std::lround(15 * skill_));
    missed_ = nearest && !engine.GetRandom().Chance(notice);
  }
  if (missed_) return;
  // Step aside early, as soon as a lane ahead is clearer than this one.
  if (hero->doneMoveLeftRight && hero->doneBackHero &&
      lanes_[lane + 1].clearZ < kLookAhead * (0.4f + 0.6f * skill_)) {
    const int next = ChooseLane(lane);
    if (next != lane) {
      Press(next < lane ? InputKey::kLeft : InputKey::kRight);
      cooldown_ = 4;
      return;
    }
  }
  // A power-up box ahead in a lane next to this one, with nothing to step
  // around before it there, is worth the step.
  if (hero->doneMoveLeftRight && hero->doneBackHero && skill_ >= 0.3f) {
    const int want = PowerUpLane(engine, feet);
    if (want != 2 && want != lane) {
      const int next = want < lane ? lane - 1 : lane + 1;
      if (lanes_[next + 1].clearZ > kLookAhead && !lanes_[next + 1].any) {
        Press(next < lane ? InputKey::kLeft : InputKey::kRight);
        cooldown_ = 4;
        return;
      }
    }
  }
  const Threat& t = lanes_[lane + 1];
  if (!t.any) return;
  const float front = 0.4f;  // the runner box's front face
  const float seconds = (t.nearZ - front) / speed;
  const AutopilotAction action = ActionFor(t.bottom, t.top, t.slowsOnly, t.ramp);
  switch (action) {
    case AutopilotAction::kJump:
      if (seconds < kJumpLead && t.farZ > -0.5f && hero->doneJumpHero && !hero->checkFalling)
        Press(InputKey::kUp);
      break;
    case AutopilotAction::kRoll:
      if (seconds < kRollLead * (1 + late) && seconds > -0.2f && !hero->isDown)
        Press(InputKey::kDown);
      break;
    case AutopilotAction::kDodge:
      break;
    case AutopilotAction::kNone:
      break;
  }
}

}  // namespace md
