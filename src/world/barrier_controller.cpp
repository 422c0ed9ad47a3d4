#include "world/barrier_controller.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "state/modules.h"
#include "world/world_counters.h"

namespace md {

namespace {

// Units around the barrier within which the runner counts as in its lane
// and at its height for the horn.
constexpr float kHornSideways = 5;
constexpr float kHornHeight = 7;

}  // namespace

bool BarrierController::MayShowNow(float nearEnd) {
  switch (Modules::statusGame) {
    case StatusGame::play:
      return true;
    case StatusGame::bonusEffect:
      if (Modules::useBonus) return true;
      [[fallthrough]];
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
      // Nothing appears within the stretch the runner is about to take off on.
      return nearEnd > Modules::rangeTakeOff;
    default:
      return false;
  }
}

void BarrierController::CallStart() {
  GameObject& self = Object();
  if (Modules::gameGuide == "YES") return self.SetActive(false);
  float nearEnd = self.GetTransform().Position().z - 0.5f * lengthBarrier;
  if (!MayShowNow(nearEnd)) return self.SetActive(false);
  // Flying over the road, a short barrier would only pop up under the runner.
  if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3) return self.SetActive(false);
  if (GetEngine().GetRandom().Range(0, 100) < percentShow) {
    if (GameObject* lights = listLights.Get()) lights->SetActive(false);
    statusPlay = false;
    startNow = true;
    ++WorldCounters::barriersArmed;
    return;
  }
  if (GameObject* other = objectOther.Get()) ItemInformation::StartReplacement(*other);
  self.SetActive(false);
}

void BarrierController::PhysicsStep() {
  if (!startNow || Modules::statusGame != StatusGame::play) return;
  GameObject& self = Object();
  Transform& t = self.GetTransform();
  Vec3 p = t.Position();
  float nearEnd = p.z - 0.5f * lengthBarrier;
  if (nearEnd <= Modules::rangeRunObj && speedMove != 0) {
    p.z += speedMove * Modules::speedGame;
    t.SetPosition(p);
  }
  if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
    self.SetActive(false);
    return;
  }
  if (statusPlay || p.z > distancePlay) return;
  statusPlay = true;
  GameObject* hero = Modules::mainCharacter.Get();
  if (!hero) return;
  Vec3 h = hero->GetTransform().Position();
  if (std::fabs(h.y - p.y) >= kHornHeight || std::fabs(h.x - p.x) >= kHornSideways) return;
  if (GetEngine().GetRandom().Range(0, 100) >= percentPlay) return;
  if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
  if (GameObject* lights = listLights.Get()) lights->SetActive(true);
  ++WorldCounters::hornsSounded;
}

}  // namespace md
