// The score post at the end of a run: the best score (new or not) and the
// race results go to the score server at once, whichever result page comes
// next, so the boards have it before they are read.
#pragma once

#include "platform/engine/component.h"
#include "state/online_run_control.h"

namespace md {

class GameOverPost : public Component, public GameOverScorePost {
  MD_COMPONENT(GameOverPost)

 public:
  static void Describe(TypeBuilder<GameOverPost>& t) {
    t.Operation("PostGameOver", &GameOverPost::PostGameOver);
  }

  // The score client settles the reply (the race batch, the counts); nothing
  // here waits for it.
  void PostGameOver() override;
};

}  // namespace md
