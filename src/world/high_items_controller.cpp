/*
 * During play, a physics step extends the trail by at most one coin while a flight mode is on, and
 * switches the pools off once when it ends. The last coin laid is the trail's anchor: its z
 * decides when the next one is due, and finding it inactive starts the trail anew. A count of
 * coins along the lane decides when power-ups are offered and when the lane changes. The effect
 * calls stand apart from the trail and borrow the first idle entry of their own pools.
 */
#include "world/high_items_controller.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"
#include "state/modules.h"
#include "world/play_particle.h"
#include "world/terrain_controller.h"

namespace md {

void HighItemsController::Describe(TypeBuilder<HighItemsController>& t) {
  t.Field("heighItems", &HighItemsController::heighItems)
      .Field("farMaxItems", &HighItemsController::farMaxItems)
      .Field("rangeChange", &HighItemsController::rangeChange)
      .Field("percentItems", &HighItemsController::percentItems)
      .Field("listCoins", &HighItemsController::listCoins)
      .Field("listItems", &HighItemsController::listItems)
      .Field("listParCoins", &HighItemsController::listParCoins)
      .Field("listParEatCoins", &HighItemsController::listParEatCoins)
      .Field("listParEatItems", &HighItemsController::listParEatItems)
      .Field("distance", &HighItemsController::distance)
      .Operation("ResetAllItems", &HighItemsController::ResetAllItems);
}

void HighItemsController::OnCreate() {
  GetEngine().KeepOnLoad(&Object());
}

void HighItemsController::Start() {
  if (track.Get()) return;
  for (GameObject* root : GetEngine().Roots())
    if (auto* found = root->GetComponentInChildren<TerrainController>(true)) {
      track = found;
      return;
    }
}

void HighItemsController::ResetAllItems() {
  for (const ObjectRef& ref : listCoins)
    if (GameObject* o = ref.Get()) o->SetActive(false);
  for (const ObjectRef& ref : listItems)
    if (GameObject* o = ref.Get()) o->SetActive(false);
}

// Activates, places and starts an air pick-up, under the last laid segment.
void HighItemsController::Place(GameObject& o, float x) {
  GameObject* segment = nullptr;
  TerrainController* road = track.Get();
  // Start may have run before a road existed, since this object is kept across scene loads, so the
  // search is repeated until one is found. With no road or no laid segment, the parent stays null.
  if (!road) Start();
  if ((road = track.Get()) && !road->listShowTerrain.empty())
    segment = road->listShowTerrain.back().Get();
  o.SetParent(segment, true);
  o.SetActive(true);
  o.GetTransform().SetPosition({x, heighItems, farMaxItems});
  if (auto* item = o.GetComponent<ItemInformation>()) item->CallStart();
}

void HighItemsController::NewLaneRun() {
  // The count starts at 1 because one coin already stands for it: the flight's first, or the last
  // of the lane just left. With a total of 15, the first lane gets 15 coins and a later one 14.
  runCoinLane = 1;
  totalCoinLane = GetEngine().GetRandom().Range(static_cast<int>(std::lround(rangeChange.x)),
                                                static_cast<int>(std::lround(rangeChange.y)));
}

void HighItemsController::PhysicsStep() {
  if (Modules::statusGame != StatusGame::play) return;
  if (!Modules::useJumper && !Modules::useRocket && !Modules::useCable) {
    // The flag limits clearing to one step per flight. Clearing also readies the next trail, which
    // begins when the last coin is found inactive; indexLane carries over.
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
  GameObject* last = listCoins[static_cast<size_t>(oldIndexCoins)].Get();
  if (!last) return;
  if (!last->ActiveSelf()) {
    // The first coin of a flight.
    Place(*last, static_cast<float>(indexLane) * 5);
    NewLaneRun();
    return;
  }
  // With the defaults, the next coin goes to z 50 only once the last has come to 45 or less, so
  // the gap is at least 5.
  if (last->GetTransform().Position().z > farMaxItems - distance) return;
  int free = -1;
  for (size_t i = 0; i < listCoins.size(); ++i)
    if (GameObject* c = listCoins[i].Get(); c && !c->ActiveSelf()) {
      free = static_cast<int>(i);
      break;
    }
  if (free < 0) return;  // the pool is used up: the trail waits for a coin to come free
  float x = static_cast<float>(indexLane) * 5;
  // Lane changes go to or from the middle, so one of the two lanes is 0 and the other gives the
  // midpoint: from -1 to 0, x is -2.5.
  if (oldLane != indexLane) {
    // Half-way between the two lanes, so the trail bends rather than jumps.
    x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
    oldLane = indexLane;
  }
  Place(*listCoins[static_cast<size_t>(free)].Get(), x);
  oldIndexCoins = free;
  ++runCoinLane;
  Random& random = GetEngine().GetRandom();
  // For a lower bound of 15 this is lround(7.5) = 8, so the offer comes before the shortest run
  // ends.
  if (runCoinLane == static_cast<int>(std::lround(0.5f * rangeChange.x))) {
    bool chance = random.Range(0, 100) < percentItems;
    if (chance || Modules::useJumper) PlacePowerUps();
  }
  if (runCoinLane >= totalCoinLane) {
    // Saved before indexLane changes, because the difference is what bends the next coin.
    oldLane = indexLane;
    indexLane = indexLane != 0 ? 0 : (random.Range(0, 2) == 0 ? -1 : 1);
    NewLaneRun();
  }
}

void HighItemsController::PlacePowerUps() {
  candidates_.clear();
  for (size_t i = 0; i < listItems.size(); ++i) {
    GameObject* o = listItems[i].Get();
    if (!o || o->ActiveSelf()) continue;
    if (!Modules::useJumper)
      if (auto* item = o->GetComponent<ItemInformation>())
        // A flight power-up is only offered from a bounce, never mid-flight.
        if (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike)
          continue;
    candidates_.push_back(static_cast<int>(i));
  }
  Random& random = GetEngine().GetRandom();
  // Here count picks a layout, not a number of items: 1 fills both lanes beside the trail and
  // needs two candidates, 0 fills one. A bounce forces the pair.
  int count = random.Range(0, 2);
  if (Modules::useJumper) count = 1;
  int lanes[2];
  int laneCount = 0;
  if (count == 1 && candidates_.size() >= 2) {
    if (indexLane == -1)
      lanes[0] = 0, lanes[1] = 1;
    else if (indexLane == 1)
      lanes[0] = 0, lanes[1] = -1;
    else
      lanes[0] = -1, lanes[1] = 1;
    laneCount = 2;
  } else if (count == 0 && !candidates_.empty()) {
    lanes[0] = indexLane == 0 ? (random.Range(0, 2) == 0 ? -1 : 1) : 0;
    laneCount = 1;
  }
  for (int l = 0; l < laneCount; ++l) {
    size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(candidates_.size())));
    int index = candidates_[pick];
    // Erasing the pick keeps the second power-up from taking the same object.
    candidates_.erase(candidates_.begin() + static_cast<long>(pick));
    Place(*listItems[static_cast<size_t>(index)].Get(), static_cast<float>(lanes[l]) * 5);
  }
}

void HighItemsController::PlayEffectCoin(GameObject* parent) {
  if (!parent) return;
  for (const ObjectRef& ref : listParCoins) {
    GameObject* o = ref.Get();
    if (!o) continue;
    auto* particles = o->GetComponentInChildren<ParticleSystem>(true);
    // An entry without a particle system counts as idle. If all are playing, nothing is shown.
    if (particles && particles->IsPlaying()) continue;
    o->SetParent(parent, false);
    o->GetTransform().SetLocalPosition({0, 0, 0});
    o->SetActive(true);
    if (particles) particles->Play();
    return;
  }
}

namespace {

void PlayFirstFree(const std::vector<ObjectRef>& pool, Vec3 position, bool coins) {
  for (const ObjectRef& ref : pool) {
    GameObject* o = ref.Get();
    if (!o) continue;
    auto* effect = o->GetComponent<PlayParticle>();
    if (!effect || effect->IsPlay()) continue;
    // Activated and placed before Play, so the effect starts at the given position.
    o->SetActive(true);
    o->GetTransform().SetPosition(position);
    effect->Play(coins);
    return;
  }
}

}  // namespace

void HighItemsController::PlayEffectEatCoins(Vec3 position) {
  PlayFirstFree(listParEatCoins, position, true);
}

void HighItemsController::PlayEffectEatItems(Vec3 position) {
  PlayFirstFree(listParEatItems, position, false);
}

}  // namespace md
