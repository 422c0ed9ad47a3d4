// Hands the input layer's touches to the UI once a frame, before any
// component runs: a press on a UI target is the UI's until it ends, and the
// game's own touch handling asks TakenByUi to leave those alone.
//
//   UiInputFeed feed(ui, input);   // add to the engine after the input layer
#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace md {

class Input;
class UiSystem;

class UiInputFeed : public EngineSystem {
 public:
  UiInputFeed(UiSystem& ui, Input& input) : ui_(ui), input_(input) {}

  void FrameBegin(Engine&) override;
  // True while the UI holds the touch of `fingerId` (pressed on a UI target).
  bool TakenByUi(int fingerId) const;

 private:
  UiSystem& ui_;
  Input& input_;
  std::vector<int> taken_;  // reserved once; a frame allocates nothing
};

}  // namespace md
