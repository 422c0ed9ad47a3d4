// Where the menu finds the store's and the collection's pages: one object of
// the game scene names the shop page, the collection page and the free-reward
// dialogs (each an authored template), hands the page containers to Modules
// when the main page has named none, and offers the calls the menu's buttons
// make: OpenShop (HERO's neighbour SHOP, and the leaderboard's shop button),
// OpenCollection (HERO) and OpenFreeReward (the two free-reward buttons).
#pragma once

#include "platform/engine/component.h"
#include "store/cooldown_reward.h"

namespace md {

class StorePages : public Component {
  MD_COMPONENT(StorePages)

 public:
  ObjectRef shop;        // the shop page's container
  ObjectRef collection;  // the collection page's container
  ObjectRef rewards;     // holds the two free-reward dialogs

  static void Describe(TypeBuilder<StorePages>& t) {
    t.Field("shop", &StorePages::shop)
        .Field("collection", &StorePages::collection)
        .Field("rewards", &StorePages::rewards);
  }

  void OnCreate() override;

  // scene: the dialogs' holder of the current game scene.
  static inline ObjectRef freeRewards;

  // Each hides the main page (when there is one) and opens its page.
  static bool OpenShop();
  static bool OpenCollection();
  // Opens the dialog (ShowMessageBox, then "TriOpen").
  static bool OpenFreeReward(FreeReward kind);
};

}  // namespace md
