// The game's prices and prizes as content (assets/economy.json): what the
// single-use items cost, the price of every character and hoverboard by its
// code, the amount range of each mystery-box prize and the waits of the two
// free rewards. Upgrade prices, stock caps and the advert rewards are rules,
// fixed in code, not here.
//
// Loaded once at start-up; a fault names the file and the path inside it, and
// the game refuses to start rather than sell something at a wrong price.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace md {

// The single-use items of the shop, by the code their buy buttons carry.
enum class SingleUseCode { kHoverboard = 2, kChestBox = 3, kHeadStart = 4, kScoreBooster = 5 };

struct PrizeRange {
  int min = 0, max = 0;
};

struct Economy {
  static constexpr int kPrizeSlots = 5;  // coins, keys, hoverboards, head starts, boosters

  // Coins per single-use item, by code (2 to 5).
  std::map<int, int> singleUse;
  std::map<std::string, int, std::less<>> characters;   // code → coins
  std::map<std::string, int, std::less<>> hoverboards;  // code → coins
  std::array<PrizeRange, kPrizeSlots> boxPrizes{};
  int cooldownKeySeconds = 15;
  int cooldownSkisSeconds = 15;

  // -1 when the table has no such item or code.
  int SingleUsePrice(int code) const;
  int CharacterPrice(std::string_view code) const;
  int HoverboardPrice(std::string_view code) const;

  // The table in force (the built-in defaults until Install).
  static const Economy& Get();
  static void Install(Economy economy);
  // The built-in table, the one the shipped file holds (tests start from it).
  static Economy Defaults();
};

// Parses and checks `jsonText` (`fileName` only names it in errors).
bool ParseEconomy(std::string_view jsonText, std::string_view fileName, Economy* out,
                  std::string* error);
// Reads, checks and installs `path`; false with the reason in `error`.
bool LoadEconomyFile(const std::string& path, std::string* error);

}  // namespace md
