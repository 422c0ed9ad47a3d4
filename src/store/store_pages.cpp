/*
 * Publishes the scene's page containers through Modules and opens them from static calls, which
 * return false when the container or dialog is missing.
 */
#include "store/store_pages.h"

#include "state/page_links.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_dialog.h"
#include "state/modules.h"
#include "store/page_shop_items.h"

namespace md {

void StorePages::OnCreate() {
  if (!Modules::containShopItem.Get()) Modules::containShopItem = shop;
  if (!Modules::containHeroConstruct.Get()) Modules::containHeroConstruct = collection;
  // Replaced without a test, unlike the two containers above, because this static reference must
  // follow the current scene's dialogs.
  freeRewards = rewards;
}

bool StorePages::OpenShop() {
  GameObject* container = Modules::containShopItem.Get();
  if (!container) return false;
  SwitchPage(container, Modules::containMainGame.Get());
  return StartPageOn(container);
}

bool StorePages::OpenCollection() {
  GameObject* container = Modules::containHeroConstruct.Get();
  if (!container) return false;
  SwitchPage(container, Modules::containMainGame.Get());
  return StartPageOn(container);
}

bool StorePages::OpenFreeReward(FreeReward kind) {
  CooldownReward* dialog = CooldownReward::Find(freeRewards.Get(), kind);
  if (!dialog) return false;
  OpenDialog(dialog->messageBox.Get());
  dialog->ShowMessageBox();
  return true;
}

}  // namespace md
