// The scenarios of filming and rating, played the way a player would:
//   record     the menu's REC button is pressed once the recorder is ready,
//              so the bot's first run is filmed until the run ends (or the
//              game quits, which completes the clip);
//   rate       the menu's RATE button, then the dialog's own button;
//   page:clip  a short clip is filmed from the menu, then the clip viewer
//              plays it back.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace md {

class Engine;
class GameObject;
class Input;

class RecordScenario {
 public:
  static bool Handles(std::string_view scenario);
  explicit RecordScenario(std::string scenario) : scenario_(std::move(scenario)) {}

  // Before the engine runs a frame (the presses go through the input layer
  // as the bot's do); true once the scenario has nothing left to do.
  bool BeforeFrame(Engine& engine);

  // While true the bot waits: the scenario's press on the menu comes before
  // the bot's tap on play (a run starting hides the menu before the press
  // is let go of, and a press let go of nowhere clicks nothing).
  bool HoldsBot() const { return !done_; }

  // The finger the scenario taps with: neither the mouse nor the bot's.
  static constexpr int kFinger = 8;

 private:
  bool TapOn(Engine& engine, const GameObject* object);
  bool StepRecord(Engine& engine);
  bool StepRate(Engine& engine);
  bool StepClip(Engine& engine);

  std::string scenario_;
  int step_ = 0;
  int frames_ = 0;  // in the current step
  bool touching_ = false;
  bool done_ = false;  // the last press is made; done once it is let go of
  Vec2 touchAt_;
};

}  // namespace md
