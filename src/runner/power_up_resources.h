// The power-up models and the HUD pieces the run needs, handed to the shared
// record when the game scene starts: the models worn on the bones, the flight
// and crash effects, the countdown panels' container and templates, and the
// coin and multiplier texts. The main page copies its own scene references
// over these once it exists; a field already set in the record is left alone.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace md {

class PowerUpResources : public Component {
  MD_COMPONENT(PowerUpResources)

 public:
  ObjectRef itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
  ObjectRef parSpeedFly, parSkisCollider, parReborn;
  ObjectRef containMesItems, panelShowEatItemsLeft, panelShowEatItemsRight;
  ObjectRef textCoinPlay, textXPointPlay, containEffectAddPoint, panelEffectAddPoint;

  static void Describe(TypeBuilder<PowerUpResources>& t);

  void OnCreate() override;
};

}  // namespace md
