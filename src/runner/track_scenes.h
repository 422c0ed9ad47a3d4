// What the runner's scripted sequences (the balloon flight and the bonus
// road) ask of the track and the scenery, which live above the runner. The
// track's controller implements TrackScenes on the main camera's object; the
// height fog implements HeightFog on whatever object the scene authors it.
#pragma once

namespace md {

class TrackScenes {
 public:
  virtual ~TrackScenes() = default;
  // Lays a normal scene; -1 picks one other than the current (or, right
  // after a bonus road, the one that was current before it).
  virtual void SetNewScene(int indexScene) = 0;
  // Lays a bonus scene in reverse toward the hidden runner.
  virtual void SetBonusScene() = 0;
};

class HeightFog {
 public:
  virtual ~HeightFog() = default;
  // On: the fog follows the runner's height. Off: the authored fog is back
  // and nothing follows any more.
  virtual void SetFogFollow(bool on) = 0;
};

}  // namespace md
