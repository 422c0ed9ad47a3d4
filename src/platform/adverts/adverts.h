// The advertising layer the game asks for interstitials and rewarded videos.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace md {

class Adverts {
 public:
  virtual ~Adverts() = default;
  // Asks for an interstitial advert; `where` names the place for the log.
  virtual void RequestInterstitial(std::string_view where) = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  // Shows a rewarded video. `onDone(completed)` runs later on the main thread,
  // with true only when the video was watched to the end.
  virtual void ShowRewardedVideo(std::string_view where, std::function<void(bool)> onDone) = 0;
};

// Shows nothing: requests are logged, and every rewarded video reports "not
// completed" at the next frame, so no reward is ever paid for an advert that
// was not seen.
class StandInAdverts : public Adverts, public EngineSystem {
 public:
  void RequestInterstitial(std::string_view where) override;
  bool IsRewardedVideoReady() const override { return false; }
  void ShowRewardedVideo(std::string_view where, std::function<void(bool)> onDone) override;

  void FrameBegin(Engine&) override { DeliverOutcomes(); }
  void DeliverOutcomes();

  int InterstitialRequests() const { return interstitials_; }
  int RewardedRequests() const { return rewarded_; }

 private:
  std::vector<std::function<void(bool)>> pending_;
  int interstitials_ = 0;
  int rewarded_ = 0;
};

}  // namespace md
