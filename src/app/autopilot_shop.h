// The bot's visit to the shop and the free rewards between runs (--autoplay).
// After a run it watches every free reward that is ready through to the end
// (never skipping), then, when it can afford something, opens the shop and
// buys one thing the way a player taps: a head start or a score booster while
// that stock is under its cap, else the cheapest upgrade it can pay for; then
// it goes back home.
//
// The main autopilot calls Step once a frame while the game shows the pages
// after a run (before it taps play), and plays on once Step returns false;
// Reset starts the next visit after the next run.
#pragma once

#include "store/cooldown_reward.h"

namespace md {

class Engine;

class AutopilotShop {
 public:
  // One frame of the visit; true while it still has something to do.
  bool Step(Engine& engine);
  void Reset() { state_ = State::kStart; }

  int Purchases() const { return purchases_; }
  int VideosWatched() const { return videos_; }

 private:
  enum class State { kStart, kOpenReward, kWatch, kBuy, kDone };
  bool RewardReady(FreeReward kind) const;
  bool BuyOne();

  State state_ = State::kStart;
  FreeReward reward_ = FreeReward::kKey;
  int wait_ = 0;  // frames to let a page settle
  int purchases_ = 0;
  int videos_ = 0;
};

}  // namespace md
