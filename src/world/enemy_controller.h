// The chaser: it runs behind the runner, repeats the runner's sideways moves
// and jumps a fixed number of physics steps late (shifted by the offset it had
// when the run began), mirrors the runner's run, jump and fall clips, and
// moves between a near place on the runner's heels (visible) and a far place
// out of sight. The runner and the run rules decide the distance through
// Modules::distanceEnemy (2 far, 1 near, 0 caught); this component only
// follows it.
//
//   distance  place        shown                     how it gets there
//   1 near    pointZNear   from the start of the move a move with the near sound
//   2 far     pointZFar    until it arrives          a move with the far sound
//   0 caught  pointZNear   yes                       at once, then the catch clip
//                                                    and its lunge by catchReach
//
// Lifetimes: the authored fields are the template's; the recorded path, the
// mirrored state and the near/far move live for one run and start again with
// ReStart; `counters` live for one run (a revive keeps them).
//
// Every physics step records the runner; every frame steers, moves near or
// far and starts clips. Neither runs while the game clock is stopped or while
// the game is in the menu, walking in or paused, and neither allocates: the
// recorded path is a ring sized once by ReStart.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "runner/hero_model.h"
#include "runner/runner_types.h"
#include "state/chaser_control.h"
#include "state/status_game.h"

namespace md {

class HeroController;

// What the chaser did in the run in progress, for the run report.
struct ChaserCounters {
  int chaserNear = 0;    // moves from far to near (a stumble brought it close)
  int chaserCaught = 0;  // catches of the runner
};

class EnemyController : public EnemyModel, public ChaserControl {
  MD_COMPONENT(EnemyController)

 public:
  // ---- Tuning (authored) ---------------------------------------------------
  float numEditSpeed = 0.75f;  // base factor of clip speeds
  int timeDelayFollow = 10;    // physics steps between the runner's move and the chaser's
  bool playAudio = true;       // the near and far sounds
  int speedMoveNearFar = 15;   // units per second between near and far, times the game speed
  float pointZNear = 0, pointZFar = 0;
  float pointX = 0;      // x at restart
  float catchReach = 0;  // how far forward of the near place the catch lunges
  // Until the main page makes the run's chaser, a chaser placed in the game
  // scene makes itself the run's chaser (when none is set) and starts with
  // each run on its own; it steps aside once another chaser is set.
  bool standInChaser = false;

  // ---- Run state -----------------------------------------------------------
  StatusHero mesRunAniNow = StatusHero::run;  // the runner state being mirrored
  StatusHero mesRunAniOld = StatusHero::run;  // the state whose clip was last started
  Vec3 detalPoint{};                          // runner position minus chaser position at restart
  Vec3 pointNewEnemy{};                       // where the chaser steers (x and y)
  int oldDistanceEnemy = 1;
  bool mesMoveNearFar = false;
  bool overGame = false;  // the end clip has been chosen
  float speedMove = 1;
  float pointFinalMove = 1;
  int sightCheckMove = 1;  // +1 toward near, -1 toward far
  ChaserCounters counters;

  static void Describe(TypeBuilder<EnemyController>& t);

  void Start() override;
  void Update() override;
  void PhysicsStep() override;

  // ChaserControl. ReStart: behind the runner for a run; `firstStart` leaves
  // the clip alone (the walk-in already runs), otherwise the run clip starts.
  void ReStart(bool firstStart) override;
  // 0 (caught) places the chaser at once at its near place on its own lane.
  // Near and far are moves over several frames with their sound; asking for
  // the one already under way changes nothing, so the runner may report a
  // distance as soon as it sets Modules::distanceEnemy.
  void SetNearFarPoint(int distance) override;

  // The models are the direct children. ShowMesh does nothing on the bonus
  // road, where the chaser stays out of the picture.
  void ShowMesh();
  void HideMesh();
  // Starts a clip: speed numEditSpeed × speedMore + speedAdd, capped at
  // maxSpeed unless that is -1; looping or once.
  void CallAniNew(const AnimationClipRef& clip, StatusHero typeAni, bool loopAni, float speedMore,
                  float speedAdd, float maxSpeed);
  // Plays a clip from its start at `speedAni` (for the menu and the walk-in)
  // and returns how long one play takes; 0 with no clip, and 0 for a clip
  // that does not move (speed 0 or below) rather than a division by zero.
  float CallAniMenu(const AnimationClipRef& clip, float speedAni);

  // The recorded runner positions still to be replayed, oldest first.
  int RecordedSteps() const { return count_; }

 private:
  void PlaceNearFar(bool newPointX, int distance);
  void BeginMoveNearFar(int distance);
  void PlayStateClip(StatusHero state);
  bool Standing() const;  // nothing follows in this game state
  HeroController* Hero() const;
  void FollowAsStandIn();

  ComponentRef<HeroController> myHero;
  // The recorded path: a ring of timeDelayFollow + 1 entries.
  std::vector<Vec3> stepHero;
  std::vector<StatusHero> aniHero;
  int head_ = 0, count_ = 0;
  bool caughtPlaced_ = false;     // the catch placement has been made
  bool restartedForRun_ = false;  // ReStart ran since the last crash (stand-in)
  StatusGame seenStatus_ = StatusGame::menu;
};

}  // namespace md
