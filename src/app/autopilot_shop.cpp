/*
 * Runs the bot's visit between runs as a state machine that does at most one state's work per Step
 * call and returns true until the visit is over. A watched or refused video leads back to kStart,
 * which looks at both rewards again, so buying starts only once neither can be watched. BuyOne
 * then calls Choose afresh and clicks the shop's own buttons, so the game's handlers take the
 * coins. After kDone every call returns false until Reset.
 */
#include "app/autopilot_shop.h"

#include <algorithm>

#include "platform/adverts/adverts.h"
#include "platform/engine/engine.h"
#include "state/modules.h"
#include "store/page_shop_items.h"
#include "store/shop_rows.h"
#include "store/shop_rules.h"
#include "store/store_pages.h"

namespace md {

namespace {

// Frames a freshly opened page or dialog is given before the next tap, as a
// player's eye needs a moment too.
constexpr int kSettleFrames = 10;

template <class T>
T* FindButton(GameObject* root, int code) {
  // Inactive objects are searched too, so a button is found even while its part of the shop is
  // hidden. `root` is dereferenced at once and must not be null; BuyOne checks it.
  std::vector<GameObject*> stack = {root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (auto* b = o->GetComponent<T>(); b && b->codeItem == code) return b;
    for (GameObject* c : o->Children()) stack.push_back(c);
  }
  return nullptr;
}

// What the bot would buy now, or none: a head start, then a score booster,
// while under the stock's cap; else the cheapest affordable upgrade.
struct Choice {
  bool single = false;
  int code = -1;
};

Choice Choose() {
  for (int code : {4, 5}) {
    const int price = SingleUsePrice(code);
    const int* stock = SingleUseStock(code);
    // A negative price or a null stock rules the code out. Code 5 gets its turn only when 4 is
    // capped or too dear.
    if (price >= 0 && stock && *stock < SingleUseCap(code) && Modules::totalCoin >= price)
      return {true, code};
  }
  Choice best;
  int bestPrice = 0;
  for (int code = 0; code <= 5; ++code) {
    const int level = UpgradeLevel(code);
    const int price = UpgradePrice(level);
    if (level >= Modules::maxLevelItem || Modules::totalCoin < price) continue;
    // The strict comparison keeps the lower code on a tie: with prices 500, 300, 300 for codes 0
    // to 2, code 1 wins. bestPrice means nothing until best.code is set.
    if (best.code < 0 || price < bestPrice) best = {false, code}, bestPrice = price;
  }
  return best;
}

}  // namespace

bool AutopilotShop::RewardReady(FreeReward kind) const {
  CooldownReward* dialog = CooldownReward::Find(StorePages::freeRewards.Get(), kind);
  return dialog && dialog->ElapsedSeconds() >= dialog->WaitSeconds();
}

bool AutopilotShop::BuyOne() {
  const Choice choice = Choose();
  GameObject* shop = Modules::containShopItem.Get();
  if (choice.code < 0 || !shop) return false;
  if (choice.single) {
    PageShopItems* page = PageShopItems::Find();
    if (page) page->ButtonBuyItemClick();
    if (auto* button = FindButton<ButtonBuyItem>(shop, choice.code)) {
      // A click may buy nothing, so only a fall in the coin total counts as a purchase.
      const int coins = Modules::totalCoin;
      button->ButtonClick();
      return Modules::totalCoin < coins;
    }
    return false;
  }
  if (PageShopItems* page = PageShopItems::Find()) page->ButtonUpgradesClick();
  if (auto* button = FindButton<ButtonUpgradesItem>(shop, choice.code)) {
    const int coins = Modules::totalCoin;
    button->ButtonClick();
    return Modules::totalCoin < coins;
  }
  return false;
}

bool AutopilotShop::Step(Engine& engine) {
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  Adverts* ads = engine.GetService<Adverts>();
  switch (state_) {
    case State::kStart:
      for (FreeReward kind : {FreeReward::kKey, FreeReward::kSkis})
        if (ads && ads->IsRewardedVideoReady() && RewardReady(kind)) {
          reward_ = kind;
          state_ = State::kOpenReward;
          StorePages::OpenFreeReward(kind);
          wait_ = kSettleFrames;
          return true;
        }
      // OpenShop runs only when something is affordable. If either test fails, the visit ends in
      // this same call and the caller carries on without a lost frame.
      state_ = Choose().code >= 0 && StorePages::OpenShop() ? State::kBuy : State::kDone;
      wait_ = state_ == State::kBuy ? kSettleFrames : 0;
      return state_ != State::kDone;
    case State::kOpenReward:
      if (CooldownReward* dialog = CooldownReward::Find(StorePages::freeRewards.Get(), reward_)) {
        dialog->UpdateTime();
        if (dialog->allowClick) {
          dialog->ButtonViewAdsClick();
          ++videos_;
          state_ = State::kWatch;
          // kWatch reads a ready video as a finished one, so the flag is first looked at on the
          // third call from here.
          wait_ = 2;
          return true;
        }
        dialog->ButtonCloseClick();
      }
      state_ = State::kStart;
      return true;
    case State::kWatch:
      // Watched to the end: the bot never skips.
      if (ads && !ads->IsRewardedVideoReady()) return true;
      if (CooldownReward* dialog = CooldownReward::Find(StorePages::freeRewards.Get(), reward_))
        dialog->ButtonCloseClick();
      state_ = State::kStart;
      wait_ = kSettleFrames;
      return true;
    case State::kBuy:
      if (BuyOne()) ++purchases_;
      if (PageShopItems* page = PageShopItems::Find()) page->ButtonGoHomeClick();
      state_ = State::kDone;
      return false;
    case State::kDone:
      return false;
  }
  return false;
}

}  // namespace md
