// The mystery box's prize rules: which of the five prizes a draw of 0 to 99
// gives (40% coins, 20% keys, 15% hoverboards, 15% head starts, 10% score
// boosters), how a coin amount is rounded, and paying a prize into the
// player's saved totals with the stocks' caps.
#pragma once

#include <string>

namespace md {

enum class MysteryPrize {
  kCoins = 0,
  kKeys = 1,
  kHoverboards = 2,
  kHeadStarts = 3,
  kScoreBoosters = 4
};
constexpr int kMysteryPrizeCount = 5;

MysteryPrize PrizeForDraw(int draw);
// At least 100, then to the nearest hundred, a half going to the even hundred.
int RoundCoinPrize(int amount);
// Adds the prize to its total (cut to the stock's cap), saves that total and
// returns what the title shows as paid (the coins after rounding).
int PayPrize(MysteryPrize prize, int amount);
// "500 COIN PACKAGE", "3x HEADSTART": the amount, the item stocks' "x", the name.
std::string PrizeTitle(MysteryPrize prize, int paid, const std::string& name);

// What the boxes have paid since start-up (the run report's bonuses).
struct MysteryBoxPaid {
  static inline int coins = 0;
  static inline int keys = 0;
  static inline int hoverboards = 0;
  static inline int headStarts = 0;
  static inline int scoreBoosters = 0;
  static inline int boxesOpened = 0;
};

}  // namespace md
