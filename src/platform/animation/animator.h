// A state-machine animator: named states that each play a clip, transitions
// taken on a named trigger and/or once the state has run to an exit time, and
// an event sent when a state that does not loop reaches its end (a closing
// dialog deactivates itself there; the page's play transition starts the run).
//
// Controllers are shared assets (see animation_library.h):
//   "controllers": { "dialog": {
//       "default": "Hidden", "unscaledTime": true,
//       "states": [ {"name": "Hidden", "clip": "ui/dialogHidden"},
//                   {"name": "Open", "clip": "ui/dialogOpen", "speed": 1},
//                   {"name": "Close", "clip": "ui/dialogClose", "endEvent": "DeactiveBox"} ],
//       "transitions": [ {"from": "*", "to": "Open", "trigger": "TriOpen"},
//                        {"from": "Open", "to": "Shown", "exitTime": 1} ] } }
// "from": "*" is any state (never the target itself). A transition with both
// a trigger and an exit time needs both. A state without a clip lasts 0 s.
//
// Enabling the component (activating its object) restarts it in the default
// state; triggers set while it is off are kept until then, triggers left over
// when it goes off are dropped so a stale "TriClose" cannot shut the next
// opening at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_binding.h"
#include "platform/engine/component.h"

namespace md {

struct AnimatorStateDef {
  std::string name;
  AnimationClipRef clip;
  float speed = 1;
  std::string endEvent;
  bool Loops() const { return clip && clip->wrap == WrapMode::kLoop; }
};

struct AnimatorTransitionDef {
  std::string from;  // "*": any state
  std::string to;
  std::string trigger;  // empty: none needed
  float exitTime = -1;  // normalised time of the state; < 0: none needed
};

struct AnimatorController {
  std::string name;
  std::string defaultState;
  bool unscaledTime = false;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> transitions;

  int FindState(std::string_view stateName) const;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

template <>
struct FieldTraits<AnimatorControllerRef>
    : NamedAssetTraits<AnimatorControllerRef, "animator", "animator controller"> {};

class Animator : public Component {
  MD_COMPONENT(Animator)

 public:
  // Authored.
  AnimatorControllerRef controller;
  bool unscaledTime = false;  // or the controller's own flag: dialogs over a paused game

  Animator() = default;
  Animator(const Animator& other);

  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  bool IsTriggerSet(std::string_view trigger) const;

  // Empty when there is no controller.
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
  // Seconds into the current state, and that over its clip's length.
  float StateTime() const { return stateTime_; }
  float NormalizedTime() const;
  // Jumps to a state from its start; false when there is no such state.
  bool Play(std::string_view stateName);
  // Advances by `dt` seconds: the state's clip, its end event, transitions.
  void Advance(float dt);
  bool UsesUnscaledTime() const { return unscaledTime || (controller && controller->unscaledTime); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(TypeBuilder<Animator>& t);

 private:
  void Enter(int state);
  bool TakeTransition();

  int state_ = -1;
  float stateTime_ = 0;
  double elapsed_ = -1;  // clip time since the state began, for its events
  bool endSent_ = false;
  std::vector<std::string> triggers_;
  std::vector<ClipBinding> bindings_;  // one per controller state, bound on first entry
};

}  // namespace md
