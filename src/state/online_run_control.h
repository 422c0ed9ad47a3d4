// What the run rules ask of the online layer, which sits above them: the
// rival-list loader (started by the run reset, so the coming run chases the
// country's scores) and the score post at the end of a run (so the new best
// score reaches the boards). Both live on the resource holder
// (Modules::listResources), which stays for the whole game; the run rules
// reach them through Modules::CallStartListEnemy and Modules::PostScoreGameOver.
#pragma once

namespace md {

class RivalListLoader {
 public:
  virtual ~RivalListLoader() = default;
  virtual void CallStart() = 0;
};

class GameOverScorePost {
 public:
  virtual ~GameOverScorePost() = default;
  virtual void PostGameOver() = 0;
};

}  // namespace md
