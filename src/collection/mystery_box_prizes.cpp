/*
 * Turns a draw into a prize, rounds coin amounts and pays prizes into the Modules totals. PayPrize
 * saves the total it changed and also adds to the MysteryBoxPaid tallies.
 */
#include "collection/mystery_box_prizes.h"

#include <algorithm>

#include "state/modules.h"

namespace md {

// The limits are cumulative: 39 gives coins, 40 keys, 74 hoverboards, 89 head starts and 90 score
// boosters.
MysteryPrize PrizeForDraw(int draw) {
  if (draw < 40) return MysteryPrize::kCoins;
  if (draw < 60) return MysteryPrize::kKeys;
  if (draw < 75) return MysteryPrize::kHoverboards;
  if (draw < 90) return MysteryPrize::kHeadStarts;
  return MysteryPrize::kScoreBoosters;
}

int RoundCoinPrize(int amount) {
  amount = std::max(amount, 100);
  int hundreds = amount / 100;
  int rest = amount % 100;
  // 150 becomes 200 (odd hundred), 250 stays at 200 (even hundred), and 251 becomes 300.
  if (rest > 50 || (rest == 50 && hundreds % 2 == 1)) ++hundreds;
  return hundreds * 100;
}

namespace {
// Adds to a capped stock and cuts it to its cap; what the stock gained.
int AddCapped(int& total, int amount, int cap) {
  const int before = total;
  total = std::min(total + amount, cap);
  // With 8 in stock, a cap of 10 and 5 added, the total is 10 and the gain 2. A total already
  // above the cap is cut down and counts as a gain of 0.
  return std::max(total - before, 0);
}
}  // namespace

int PayPrize(MysteryPrize prize, int amount) {
  switch (prize) {
    case MysteryPrize::kCoins: {
      const int coins = RoundCoinPrize(amount);
      Modules::totalCoin += coins;
      Modules::SaveCoin();
      MysteryBoxPaid::coins += coins;
      return coins;
    }
    case MysteryPrize::kKeys:
      Modules::totalKey += amount;
      Modules::SaveKey();
      MysteryBoxPaid::keys += amount;
      return amount;
    case MysteryPrize::kHoverboards:
      // The tally counts only what fitted under the cap, while the returned amount is the full
      // prize for the title.
      MysteryBoxPaid::hoverboards += AddCapped(Modules::totalSkis, amount, Modules::maxHoverboard);
      Modules::SaveSkis();
      return amount;
    case MysteryPrize::kHeadStarts:
      MysteryBoxPaid::headStarts +=
          AddCapped(Modules::totalHeadStart, amount, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      return amount;
    case MysteryPrize::kScoreBoosters:
      MysteryBoxPaid::scoreBoosters +=
          AddCapped(Modules::totalScoreBooster, amount, Modules::maxScorebooster);
      Modules::SaveScoreBooster();
      return amount;
  }
  return 0;
}

std::string PrizeTitle(MysteryPrize prize, int paid, const std::string& name) {
  const bool stock = prize != MysteryPrize::kCoins && prize != MysteryPrize::kKeys;
  return std::to_string(paid) + (stock ? "x" : "") + " " + name;
}

}  // namespace md
