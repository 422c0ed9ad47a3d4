// The autopilot's races (--race): quick matches one after another, or one
// race in a named lobby room. Called once per frame before the engine's; it
// works the race through the same dialogs and calls a player's taps reach —
// the quick-match dialog, the lobby's create or join, the room's start, OKAY
// on the result — while the ordinary autopilot runs.
//
//   quick[:N]   N quick matches (1 without N), then the program ends
//   room:NAME   joins the lobby room NAME, or makes it when it is not listed;
//               its host starts the race once the other player is in; one
//               race, then the program ends
#pragma once

#include <cstdint>
#include <string>

namespace md {

class Engine;
class NetworkMagnager;

struct RaceBotReport {
  int rooms = 0, won = 0, lost = 0, failed = 0;
  int64_t refused = 0, framesSent = 0, framesReceived = 0;
  double rttMs = 0;  // mean round trip while in a room
};

class RaceBot {
 public:
  // `mode` as the option gives it (already checked).
  explicit RaceBot(const std::string& mode);

  void BeforeFrame(Engine& engine);
  // Every race asked for has its result and OKAY was pressed.
  bool Finished() const { return finished_; }
  RaceBotReport Report(const Engine& engine) const;

 private:
  enum class Step { kWaitRun, kMatching, kRacing, kResult, kPause };
  NetworkMagnager* Manager(Engine& engine);
  void Quick(Engine& engine, NetworkMagnager& manager);
  void Room(NetworkMagnager& manager, double now);
  void PressOkay(NetworkMagnager& manager);

  bool quick_ = true;
  int races_ = 1;
  std::string room_;
  int done_ = 0;
  bool finished_ = false;
  Step step_ = Step::kWaitRun;
  double waitUntil_ = 0;
  bool asked_ = false;  // the room was made or joined
  double askedAt_ = 0;
  double lobbySince_ = -1;  // when the lobby was entered; -1 outside it
  double rttSum_ = 0;
  int64_t rttSamples_ = 0;
};

}  // namespace md
