// The advertising layer the game asks for interstitials and rewarded videos.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace md {

class Input;

class Adverts {
 public:
  virtual ~Adverts() = default;
  // Asks for an interstitial advert; `where` names the place for the log.
  virtual void RequestInterstitial(std::string_view where) = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  // Shows a rewarded video. `onDone(completed)` runs later on the main thread,
  // with true only when the video was watched to the end. Each request gets
  // its own outcome, so a reward goes only to the one who asked.
  virtual void ShowRewardedVideo(std::string_view where, std::function<void(bool)> onDone) = 0;
};

// Our own stand-in for a rewarded video: a full-screen overlay over the game
// that counts down about five seconds on unscaled time (it plays while the
// game is paused) and offers Skip. Only a countdown that runs out completes
// the video; Skip or the back key (which the overlay consumes, so the page
// beneath does not also go back) ends it not completed, and so does a request
// made while another video shows. Outcomes are delivered at the start of a
// frame, never inside the request. Interstitials are only logged: nothing in
// the game waits on them.
class StandInAdverts : public Adverts, public EngineSystem {
 public:
  static constexpr float kVideoSeconds = 5;

  void RequestInterstitial(std::string_view where) override;
  bool IsRewardedVideoReady() const override { return !Showing(); }
  void ShowRewardedVideo(std::string_view where, std::function<void(bool)> onDone) override;

  void FrameBegin(Engine& engine) override;

  // The back key is read here (null: only Skip and the countdown end a video).
  void SetInput(Input* input) { input_ = input; }
  bool Showing() const { return showing_; }
  float SecondsLeft() const { return secondsLeft_; }
  // What the Skip button does (tests and the overlay's button).
  void Skip() { skipRequested_ = true; }

  int InterstitialRequests() const { return interstitials_; }
  int RewardedRequests() const { return rewarded_; }
  int RewardedCompleted() const { return completed_; }

 private:
  void BuildOverlay(Engine& engine);
  void Finish(bool completed);
  void UpdateCountdownText();

  struct Outcome {
    std::function<void(bool)> done;
    bool completed;
  };
  std::vector<Outcome> due_;  // delivered at the next frame's start
  std::function<void(bool)> current_;
  Input* input_ = nullptr;
  Engine* engine_ = nullptr;
  ObjectRef overlay_;
  ObjectRef countdownText_;
  bool showing_ = false;
  bool startPending_ = false;  // the countdown starts on the frame after the request
  bool skipRequested_ = false;
  float secondsLeft_ = 0;
  int64_t lastTicks_ = 0;
  int shownSeconds_ = -1;
  int interstitials_ = 0;
  int rewarded_ = 0;
  int completed_ = 0;
};

}  // namespace md
