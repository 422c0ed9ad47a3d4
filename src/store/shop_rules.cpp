/*
 * Decides whether a shop purchase may happen and carries it out on the counters in Modules. Small
 * lookups map an item code to its counter, cap and save function, with null or 0 for a code that
 * has none. Both buy functions run their tests before touching anything, then open the flush
 * scope, raise the counter, call Pay and save the item. The chest box leaves this path early and
 * goes through PendingBox.
 */
#include "store/shop_rules.h"

#include <algorithm>
#include <cmath>

#include "state/economy.h"
#include "state/pending_box.h"
#include "localisation/all_languages.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace md {

namespace {

struct UpgradeRow {
  int* level;
  void (*save)();
};

UpgradeRow RowOf(int codeItem) {
  switch (codeItem) {
    case 0: return {&Modules::levelUpgradeRocket, &Modules::SaveLevelRocket};
    case 1: return {&Modules::levelUpgradePower, &Modules::SaveLevelPower};
    case 2: return {&Modules::levelUpgradeMagnet, &Modules::SaveLevelMagnet};
    case 3: return {&Modules::levelUpgradeXPoint, &Modules::SaveLevelXPoint};
    case 4: return {&Modules::levelUpgradeCable, &Modules::SaveLevelCable};
    case 5: return {&Modules::levelUpgradeSkis, &Modules::SaveLevelSkis};
    default: return {nullptr, nullptr};
  }
}

void (*StockSave(int codeItem))() {
  switch (static_cast<SingleUseCode>(codeItem)) {
    case SingleUseCode::kHoverboard: return &Modules::SaveSkis;
    case SingleUseCode::kHeadStart: return &Modules::SaveHeadStart;
    case SingleUseCode::kScoreBooster: return &Modules::SaveScoreBooster;
    default: return nullptr;
  }
}

// Does not test the balance itself, so callers must have compared totalCoin with the price first.
// The spending statistics change before SaveCoin runs.
void Pay(int price) {
  Modules::totalCoin -= price;
  Modules::spentCoins += price;
  ++Modules::purchasesMade;
  Modules::SaveCoin();
}

}  // namespace

int SingleUsePrice(int codeItem) { return Economy::Get().SingleUsePrice(codeItem); }

int* SingleUseStock(int codeItem) {
  switch (static_cast<SingleUseCode>(codeItem)) {
    case SingleUseCode::kHoverboard: return &Modules::totalSkis;
    case SingleUseCode::kHeadStart: return &Modules::totalHeadStart;
    case SingleUseCode::kScoreBooster: return &Modules::totalScoreBooster;
    default: return nullptr;
  }
}

int SingleUseCap(int codeItem) {
  switch (static_cast<SingleUseCode>(codeItem)) {
    case SingleUseCode::kHoverboard: return Modules::maxHoverboard;
    case SingleUseCode::kHeadStart: return Modules::maxHeadstart;
    case SingleUseCode::kScoreBooster: return Modules::maxScorebooster;
    default: return 0;
  }
}

ShopResult BuySingleUse(int codeItem) {
  const int price = SingleUsePrice(codeItem);
  if (price < 0) return ShopResult::kUnknown;
  if (Modules::totalCoin < price) return ShopResult::kNotEnoughCoin;
  if (codeItem == static_cast<int>(SingleUseCode::kChestBox)) {
    PendingBox::BuyPending(price);
    return ShopResult::kBought;
  }
  int* stock = SingleUseStock(codeItem);
  if (!stock) return ShopResult::kUnknown;
  if (*stock >= SingleUseCap(codeItem)) return ShopResult::kMaxNumber;
  // Must outlive both saves below, so it is a named local that lasts until the return.
  SaveLoadData::FlushOnce once;
  *stock += 1;
  Pay(price);
  // Never null here: StockSave knows the same three codes as SingleUseStock, whose null result has
  // already returned.
  StockSave(codeItem)();
  return ShopResult::kBought;
}

int UpgradeLevel(int codeItem) {
  UpgradeRow row = RowOf(codeItem);
  if (!row.level) return 0;
  return std::clamp(*row.level, 0, Modules::maxLevelItem);
}

int UpgradePrice(int level, float maxCost) {
  level = std::clamp(level, 0, Modules::maxLevelItem);
  // Level 0 costs 500, level 8 costs 128000 and level 9 reaches 256000. The cap is applied while
  // the price is still a float, so a very high level does not overflow the int.
  float price = 250.0f * std::ldexp(1.0f, level + 1);
  return static_cast<int>(std::min(price, maxCost));
}

ShopResult BuyUpgrade(int codeItem, float maxCost) {
  UpgradeRow row = RowOf(codeItem);
  if (!row.level) return ShopResult::kUnknown;
  // The clamped level is also the base for the new one, so a saved -3 counts as 0 and is stored as
  // 1 after the purchase.
  const int level = UpgradeLevel(codeItem);
  const int price = UpgradePrice(level, maxCost);
  if (Modules::totalCoin < price) return ShopResult::kNotEnoughCoin;
  if (level >= Modules::maxLevelItem) return ShopResult::kMaxLevel;
  SaveLoadData::FlushOnce once;
  *row.level = level + 1;
  Pay(price);
  row.save();
  return ShopResult::kBought;
}

std::string SingleUseRestText(int codeItem) {
  const int lang = Modules::indexLanguage;
  if (codeItem == static_cast<int>(SingleUseCode::kChestBox)) return AllLanguages::shopUseRight[lang];
  const int* stock = SingleUseStock(codeItem);
  return AllLanguages::shopTotal[lang] + " " + std::to_string(stock ? *stock : 0);
}

}  // namespace md
