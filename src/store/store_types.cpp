/*
 * Registers the store's component classes with the given registry, one call per concrete class, so
 * a new store component needs its header included and its own line in RegisterStoreTypes.
 */
#include "store/store_types.h"

#include "platform/engine/type_info.h"
#include "store/button_down_item.h"
#include "store/cooldown_reward.h"
#include "store/page_shop_items.h"
#include "store/shop_rows.h"
#include "store/store_pages.h"

namespace md {

void RegisterStoreTypes(TypeRegistry& types) {
  types.Register<PageShopItems>();
  types.Register<ButtonBuyItem>();
  types.Register<BuyItemController>();
  types.Register<UpgradesController>();
  types.Register<ButtonUpgradesItem>();
  types.Register<ButtonDownItem>();
  types.Register<CooldownKey>();
  types.Register<CooldownSkis>();
  types.Register<StorePages>();
}

}  // namespace md
