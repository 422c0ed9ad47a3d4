// Owning and choosing characters and hoverboards: the rule behind the
// collection page's one button. Prices come from the economy table by code,
// never from the button's label. Buying is one save: the coins, the unlock
// list and the choice are written inside one flush scope.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace md {

enum class CollectionKind { kHero, kSkis };

enum class ChooseResult {
  kSelected,   // owned: now the one in use (saved)
  kBought,     // paid, owned and in use (saved together)
  kNotEnough,  // too few coins: nothing changes
  kUnknown,    // no such code in the table: nothing changes
};

// What the button shows for `code`: "SELECTED", "UNLOCKED" or the price.
enum class ButtonState { kSelected, kUnlocked, kPrice, kUnknown };
ButtonState StateOf(CollectionKind kind, std::string_view code);
// The price of `code`; -1 when the table has none.
int PriceOf(CollectionKind kind, std::string_view code);
bool IsOwned(CollectionKind kind, std::string_view code);

ChooseResult ChooseOrBuy(CollectionKind kind, std::string_view code);

}  // namespace md
