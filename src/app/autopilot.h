// The built-in bot (--autoplay): each frame it looks at the screen's state and
// the road ahead of the runner and presses what a player would, through the
// input layer's headless feed (taps for buttons and double taps, keys for
// moves), so everything goes through the same path as a person's.
//
// Around a run it taps play on the menu, takes the tutorial's lessons in
// order, revives when it can pay at full skill (and lets the offer run out
// otherwise), and after a run presses the play button of the page that
// follows it (with none, the main page goes back to the menu by itself).
//
// On the road it jumps what is low, rolls under what is high and steps aside
// from what is tall, toward a lane clear for longer. Skill 0 does not steer;
// lower skills notice barriers later and now and then not at all.
#pragma once

#include "app/autopilot_shop.h"
#include "app/autopilot_social.h"

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace md {

class Collider;
class Engine;
class GameObject;
class HeroController;
class PageMainGame;

// What the bot decides about one barrier in its lane, from the barrier's
// height span relative to the runner's feet.
enum class AutopilotAction { kNone, kJump, kRoll, kDodge };
AutopilotAction ActionFor(float bottomAboveFeet, float topAboveFeet, bool slowsOnly, bool ramp);

// Whether the bot fails to notice the barrier at the front of its lane,
// decided once per barrier: one further off than the last, in another lane,
// or after a clear stretch is a new barrier with a draw of its own. Its own
// random source keeps the game's draws as they would be without the bot.
class BarrierNotice {
 public:
  explicit BarrierNotice(uint64_t seed) : rng_(seed) {}
  // Called every frame with what is at the front of the lane (`any` false
  // when nothing is); `missChance` is drawn against for a new barrier.
  bool Missed(bool any, float nearZ, int lane, float missChance);

 private:
  uint64_t rng_;
  float lastNearZ_ = -1e9f;
  int lastLane_ = 0;
  bool missing_ = false;
};

class Autopilot {
 public:
  // Skill from 0 (no steering) to 1.
  explicit Autopilot(float skill)
      : skill_(skill), notice_(0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(skill * 1000)) {}

  // Feeds this frame's presses; call before the engine runs the frame.
  void BeforeFrame(Engine& engine);

  int Presses() const { return presses_; }
  // --scenario invite: the menu's invite button is pressed once logged in.
  void SetInvite(bool invite) { social_.SetInvite(invite); }

  // The finger the bot taps with (the mouse is finger 0).
  static constexpr int kFinger = 7;

 private:
  struct Threat {
    float nearZ = 1e9f;  // front edge, ahead of the runner's front
    float farZ = 0;
    float bottom = 0, top = 0;  // above the runner's feet
    bool slowsOnly = false, ramp = false;
    bool any = false;
    float clearZ = 1e9f;  // where the first barrier to step around begins
    const Collider* nearest = nullptr;
  };
  void Scan(Engine& engine, Vec3 feet);
  void Press(InputKey key);
  // A tap at `pixels` (pressed this frame, lifted the next).
  void Tap(Vec2 pixels);
  // A tap on the middle of a UI object; false when it has not been laid out.
  bool TapOn(const GameObject* object);
  int ChooseLane(int lane) const;
  // The lane of the nearest power-up box ahead, or 2 when there is none.
  int PowerUpLane(Engine& engine, Vec3 feet);
  void Menu(PageMainGame& page);
  bool Steer(Engine& engine, HeroController& hero);
  void Tutorial(PageMainGame& page, HeroController& hero);
  void AfterRun(PageMainGame& page);
  // Reads and closes the first-run bonus notice; true while it shows.
  bool CloseNotice();

  float skill_;
  AutopilotShop shop_;
  AutopilotSocial social_;
  bool shopVisited_ = false;  // this run's visit to the shop is over
  std::vector<Collider*> found_;
  Threat lanes_[3];
  bool holding_ = false;
  InputKey held_ = InputKey::kLeft;
  bool touching_ = false;
  Vec2 touchAt_;
  Input* input_ = nullptr;
  int presses_ = 0;
  int cooldown_ = 0;     // frames before the next decision
  int waited_ = 0;       // frames spent in the current screen state
  int lessonIn_ = 0;     // frames before the next tutorial lesson
  int secondTapIn_ = 0;  // frames until the second tap of a double tap (0: none)
  int lastStatus_ = -1;
  BarrierNotice notice_;
};

}  // namespace md
