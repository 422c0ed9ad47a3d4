// The air generator, on the second pool object (Modules::poolOthers): while
// the runner flies or bounces high it lays a trail of coins in the air lane
// ahead of it, one lane at a time, with power-ups beside the trail, all from
// fixed pools, each attached to the last laid segment so it scrolls with the
// road. It also owns the pooled pick-up effects (appearance and collection).
//
// Lifetimes: the pools are authored and live for the whole game; the trail
// state lives for one flight (cleared when the flight ends).
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "runner/item_information.h"
#include "state/track_point_source.h"

namespace md {

class TerrainController;

class HighItemsController : public Component, public PickupEffects, public AirItemsPool {
  MD_COMPONENT(HighItemsController)

 public:
  float heighItems = 27;     // y of the air lane
  float farMaxItems = 50;    // z where air pick-ups are placed
  Vec2 rangeChange{15, 30};  // bounds of the coins in one lane run
  int percentItems = 5;      // chance of power-ups in the middle of a lane run
  std::vector<ObjectRef> listCoins, listItems;
  std::vector<ObjectRef> listParCoins, listParEatCoins, listParEatItems;
  // The trail (one flight).
  bool lockAllItem = true;  // the pools have been cleared since the last flight
  int oldIndexCoins = 0;
  int runCoinLane = 0;
  int totalCoinLane = 15;
  int indexLane = 0;
  int oldLane = 0;
  float distance = 5;  // spacing of air coins along z
  // Where the trail is attached; found in Start when not set.
  ComponentRef<TerrainController> track;

  static void Describe(TypeBuilder<HighItemsController>& t);

  void OnCreate() override;
  void Start() override;
  void PhysicsStep() override;

  void ResetAllItems() override;
  void PlayEffectCoin(GameObject* parent) override;
  void PlayEffectEatCoins(Vec3 position) override;
  void PlayEffectEatItems(Vec3 position) override;

 private:
  void Place(GameObject& o, float x);
  void PlacePowerUps();
  void NewLaneRun();
  std::vector<int> candidates_;  // scratch of PlacePowerUps
};

}  // namespace md
