// What the runner and the main page ask of a two-player race (which lives in
// the online layer, above them): found on Modules::networkManager.
//
//   runner, when its run ends (the crash that would offer the save-me box):
//       if (RaceSession* race = FindRaceSession(); race && race->RaceOn())
//         race->RunnerCrashed();          // and no save-me box
//   runner, when it leaves the world during a race: RunnerLeftWorld()
//   main page, when a run starts during a race: RaceRunStarted()
//
// Leaving the world counts as a crash: the room is left, so the other device
// hears it at once and wins instead of racing on alone.
#pragma once

#include "platform/engine/game_object.h"
#include "state/modules.h"

namespace md {

class RaceSession {
 public:
  virtual ~RaceSession() = default;
  // A race is running (the handshake is over and no result has been shown).
  virtual bool RaceOn() const = 0;
  // The run ended: leave the room; this device loses, the other wins.
  virtual void RunnerCrashed() = 0;
  // The runner left the track's bounds: as a crash.
  virtual void RunnerLeftWorld() = 0;
  // A run started during a race: the opponent panel is shown and reset.
  virtual void RaceRunStarted() = 0;
  // The run's result as far as the race knows it: 1 won, -1 lost, 0 none yet.
  virtual int RaceResult() const = 0;
};

// The race manager of the scene, or null when there is none.
inline RaceSession* FindRaceSession() {
  GameObject* manager = Modules::networkManager.Get();
  return manager ? manager->GetComponent<RaceSession>() : nullptr;
}

}  // namespace md
