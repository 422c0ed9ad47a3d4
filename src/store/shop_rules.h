// The arithmetic of the shop: what a single-use item or an upgrade level
// costs, and the purchase itself on the shared record. Prices are numbers
// (the economy table, the level rule); labels only show them, so no label's
// text is ever read back as a price.
//
// A purchase is one save: the coins and the item (stock or level) are written
// inside one flush scope; a refusal changes and writes nothing.
#pragma once

#include <string>

namespace md {

enum class ShopResult {
  kBought,        // paid and saved
  kNotEnoughCoin, // the coin test comes first
  kMaxNumber,     // a single-use stock at its cap
  kMaxLevel,      // an upgrade at the top level
  kUnknown,       // no such item: nothing to do
};

// ---- Single-use items (codes 2 to 5, state/economy.h) -------------------
// The item's price from the economy table; -1 for an unknown code.
int SingleUsePrice(int codeItem);
// The stock field and its cap (none for the chest box, which has no stock).
int* SingleUseStock(int codeItem);
int SingleUseCap(int codeItem);
// Buys one. A chest box is debited and saved pending (collection/
// pending_box.h); the caller then sends the player to the mystery-box page.
ShopResult BuySingleUse(int codeItem);

// ---- Upgrades (codes 0 to 5: jetpack, sneakers, magnet, multiplier,
// hoverbike, hoverboard) --------------------------------------------------------
// The level as the rules use it: a saved level out of 0..maxLevelItem (a hand
// edit, a wrapped parse) is clamped where it is read.
int UpgradeLevel(int codeItem);
// 250 × 2^(level + 1), capped at `maxCost` (256000 by default).
int UpgradePrice(int level, float maxCost = 256000);
ShopResult BuyUpgrade(int codeItem, float maxCost = 256000);

// The status line at rest of a single-use row: "Total:" and the stock, or
// "Use right after purchase" for the chest box.
std::string SingleUseRestText(int codeItem);

}  // namespace md
