// The coin pulls. A MagnetController travels with the runner and, at most
// every 0.1 s of game time, looks for revealed coins around it: the coin
// magnet draws every one near it to itself; the sneakers' and hoverboard's
// pulls only fetch coins the runner has just jumped over. Each drawn coin
// gets a MoveToMagnet, which detaches it from the road and switches off its
// trigger (so the runner cannot collect it a second time), flies it to the
// magnet, counts it once on arrival, and puts it back where it came from.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "state/item_types.h"

namespace md {

class Collider;

class MagnetController : public Component {
  MD_COMPONENT(MagnetController)

 public:
  float radiusMagnet = 10;
  float speedMove = 0.1f;  // given to drawn coins, per physics step
  float radiusEnd = 0.1f;  // arrival distance
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  float oldTime = 0;  // game time of the last search

  static void Describe(TypeBuilder<MagnetController>& t);

  void PhysicsStep() override;
  void SetupCoins(GameObject* coin, GameObject* follow);

 private:
  std::vector<Collider*> found_;  // scratch of the search
};

class MoveToMagnet : public Component {
  MD_COMPONENT(MoveToMagnet)

 public:
  ObjectRef myMagnet;
  float speedMove = 0.1f;
  float radiusEnd = 0.1f;
  ObjectRef oldParent;

  static void Describe(TypeBuilder<MoveToMagnet>& t);

  void Start() override;
  void PhysicsStep() override;
  // Ends the pull: back under its old parent, trigger on, disarmed and hidden.
  void DestroyMe();

 private:
  void Begin();
  bool begun_ = false;
};

}  // namespace md
