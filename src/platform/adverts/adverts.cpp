#include "platform/adverts/adverts.h"

#include <string>

#include "platform/engine/log.h"

namespace md {

void StandInAdverts::RequestInterstitial(std::string_view where) {
  ++interstitials_;
  LogInfo("adverts: interstitial requested (" + std::string(where) + "); none is shown");
}

void StandInAdverts::ShowRewardedVideo(std::string_view where, std::function<void(bool)> onDone) {
  ++rewarded_;
  LogInfo("adverts: rewarded video requested (" + std::string(where) +
          "); none is shown, so it reports not completed");
  if (onDone) pending_.push_back(std::move(onDone));
}

void StandInAdverts::DeliverOutcomes() {
  // Swapped out first: a callback may ask for another video.
  std::vector<std::function<void(bool)>> due;
  due.swap(pending_);
  for (auto& done : due) done(false);
}

}  // namespace md
