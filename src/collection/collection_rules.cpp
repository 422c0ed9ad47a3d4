/*
 * Decides whether a character or hoverboard can be used, and takes the coins when it has to be
 * bought. OwnedOf maps the kind to the matching Modules fields and save functions, so the rest of
 * the code is the same for both kinds. The player's state lives in Modules; nothing is kept here.
 */
#include "collection/collection_rules.h"

#include <algorithm>

#include "state/economy.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace md {

namespace {

struct Owned {
  std::vector<std::string>* unlocked;
  std::string* inUse;
  void (*saveList)();
  void (*saveChoice)();
};

Owned OwnedOf(CollectionKind kind) {
  if (kind == CollectionKind::kHero)
    return {&Modules::listHeroUnlock, &Modules::codeHeroUse, &Modules::SaveListHeroUnlock,
            &Modules::SaveBodyHero};
  return {&Modules::listSkisUnlock, &Modules::codeSkisUse, &Modules::SaveListSkisUnlock,
          &Modules::SaveSkisHero};
}

}  // namespace

int PriceOf(CollectionKind kind, std::string_view code) {
  const Economy& e = Economy::Get();
  return kind == CollectionKind::kHero ? e.CharacterPrice(code) : e.HoverboardPrice(code);
}

bool IsOwned(CollectionKind kind, std::string_view code) {
  const std::vector<std::string>& list = *OwnedOf(kind).unlocked;
  return std::find(list.begin(), list.end(), code) != list.end();
}

ButtonState StateOf(CollectionKind kind, std::string_view code) {
  // The item in use is tested first, since it is normally owned too and would otherwise show as
  // unlocked.
  if (*OwnedOf(kind).inUse == code) return ButtonState::kSelected;
  if (IsOwned(kind, code)) return ButtonState::kUnlocked;
  return PriceOf(kind, code) < 0 ? ButtonState::kUnknown : ButtonState::kPrice;
}

ChooseResult ChooseOrBuy(CollectionKind kind, std::string_view code) {
  Owned o = OwnedOf(kind);
  // Declared before the first save, so its scope covers both the choosing and the buying path.
  SaveLoadData::FlushOnce once;
  if (IsOwned(kind, code)) {
    *o.inUse = std::string(code);
    o.saveChoice();
    return ChooseResult::kSelected;
  }
  const int price = PriceOf(kind, code);
  if (price < 0) return ChooseResult::kUnknown;
  // An exact amount is enough: 500 coins buy an item at 500 and leave 0.
  if (Modules::totalCoin < price) return ChooseResult::kNotEnough;
  Modules::totalCoin -= price;
  Modules::spentCoins += price;
  ++Modules::purchasesMade;
  Modules::SaveCoin();
  o.unlocked->push_back(std::string(code));
  o.saveList();
  *o.inUse = std::string(code);
  o.saveChoice();
  return ChooseResult::kBought;
}

}  // namespace md
