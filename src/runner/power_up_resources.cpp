/*
 * Publishes this component's scene references to the static slots of Modules, where other code can
 * reach them. Describe ties each field to the name it is authored under, and OnCreate offers each
 * one to the slot of the same name. A new reference therefore needs a field, an entry in Describe
 * and a give call.
 */
#include "runner/power_up_resources.h"

#include "state/modules.h"

namespace md {

void PowerUpResources::Describe(TypeBuilder<PowerUpResources>& t) {
  using P = PowerUpResources;
  t.Field("itemShoeLeft", &P::itemShoeLeft)
      .Field("itemShoeRight", &P::itemShoeRight)
      .Field("itemMagnet", &P::itemMagnet)
      .Field("itemRocket", &P::itemRocket)
      .Field("itemCable", &P::itemCable)
      .Field("parSpeedFly", &P::parSpeedFly)
      .Field("parSkisCollider", &P::parSkisCollider)
      .Field("parReborn", &P::parReborn)
      .Field("containMesItems", &P::containMesItems)
      .Field("panelShowEatItemsLeft", &P::panelShowEatItemsLeft)
      .Field("panelShowEatItemsRight", &P::panelShowEatItemsRight)
      .Field("textCoinPlay", &P::textCoinPlay)
      .Field("textXPointPlay", &P::textXPointPlay)
      .Field("containEffectAddPoint", &P::containEffectAddPoint)
      .Field("panelEffectAddPoint", &P::panelEffectAddPoint);
}

void PowerUpResources::OnCreate() {
  auto give = [](ObjectRef& shared, const ObjectRef& mine) {
    // The test looks at the object the slot resolves to, so a slot whose Get yields null is filled
    // again, while one that still resolves keeps its holder. An empty reference of our own leaves
    // the slot without an object.
    if (!shared.Get()) shared = mine;
  };
  give(Modules::itemShoeLeft, itemShoeLeft);
  give(Modules::itemShoeRight, itemShoeRight);
  give(Modules::itemMagnet, itemMagnet);
  give(Modules::itemRocket, itemRocket);
  give(Modules::itemCable, itemCable);
  give(Modules::parSpeedFly, parSpeedFly);
  give(Modules::parSkisCollider, parSkisCollider);
  give(Modules::parReborn, parReborn);
  give(Modules::containMesItems, containMesItems);
  give(Modules::panelShowEatItemsLeft, panelShowEatItemsLeft);
  give(Modules::panelShowEatItemsRight, panelShowEatItemsRight);
  give(Modules::textCoinPlay, textCoinPlay);
  give(Modules::textXPointPlay, textXPointPlay);
  give(Modules::containEffectAddPoint, containEffectAddPoint);
  give(Modules::panelEffectAddPoint, panelEffectAddPoint);
}

}  // namespace md
