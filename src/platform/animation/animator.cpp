/*
 * Runs a controller's state machine on one object. Update picks the scaled or unscaled frame time
 * and hands it to Advance, which takes waiting transitions, moves the state's time, poses the
 * clip, sends events and then looks for transitions again. Play, OnEnable, Advance and
 * TakeTransition all start a state through Enter, which resets the timing and binds the clip on
 * first use. The controller is shared and read-only; the current state, triggers and bindings
 * belong to the component.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace md {

int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Copies the authored fields alone. The bindings point at objects below the other animator, so a
// copy has to make its own.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), unscaledTime(other.unscaledTime) {}

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller).Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::SetTrigger(std::string_view trigger) {
  // A trigger is held once, so setting it twice before it is used causes one transition, not two.
  if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
  std::erase_if(triggers_, [&](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
  return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  return controller && state_ >= 0 ? controller->states[state_].name : kNone;
}

// Looping states count past 1: 1.5 s into a 0.6 s clip gives 2.5. A state with no clip or a zero
// length gives 1, so an exit time of 1 is met at once.
float Animator::NormalizedTime() const {
  if (!controller || state_ < 0) return 0;
  const AnimatorStateDef& s = controller->states[state_];
  float len = s.clip ? s.clip->length : 0;
  return len > 0 ? stateTime_ / len : 1;
}

// Needs a controller and a valid state index; callers check both.
void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0;
  // Negative means not advanced yet. Advance counts from 0 in that case but passes the negative
  // value to the event walk as its start.
  elapsed_ = -1;
  endSent_ = false;
  const AnimatorStateDef& s = controller->states[state];
  if (!s.clip) return;
  // A size mismatch means the first entry or another controller. One with the same number of
  // states is caught by the IsBoundTo test below.
  if (bindings_.size() != controller->states.size())
    bindings_.assign(controller->states.size(), {});
  ClipBinding& b = bindings_[state];
  if (!b.IsBoundTo(s.clip.get())) b.Bind(Object(), s.clip);
  // The first pose shows at once: a dialog must not flash its last look for a frame.
  ApplyClip(*s.clip, b, 0);
}

bool Animator::Play(std::string_view stateName) {
  if (!controller) return false;
  int i = controller->FindState(stateName);
  if (i < 0) return false;
  Enter(i);
  return true;
}

// The first transition in authored order whose conditions hold wins, and it uses up its own
// trigger while others stay set.
bool Animator::TakeTransition() {
  const std::string& current = controller->states[state_].name;
  for (const AnimatorTransitionDef& t : controller->transitions) {
    bool any = t.from == "*";
    if (!any && t.from != current) continue;
    // Without this, a "*" transition would keep restarting the state it leads to.
    if (any && t.to == current) continue;
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) continue;
    if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) continue;
    int to = controller->FindState(t.to);
    if (to < 0) continue;
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
    Enter(to);
    return true;
  }
  return false;
}

// Each transition pass is capped at 8 steps, so states whose exit times are met at once and lead
// back to each other cannot hang the frame.
void Animator::Advance(float dt) {
  if (!controller || controller->states.empty()) return;
  if (state_ < 0) {
    int d = controller->FindState(controller->defaultState);
    Enter(d < 0 ? 0 : d);
  }
  // Triggers act before time moves, so a trigger set this frame is seen this frame.
  for (int guard = 0; guard < 8 && TakeTransition(); ++guard) {
  }

  const AnimatorStateDef& s = controller->states[state_];
  // The speeds multiply: dt 0.02 at state speed 2 and clip speed 1.5 moves 0.06 s.
  float step = dt * s.speed * (s.clip ? s.clip->speed : 1);
  double before = elapsed_;
  elapsed_ = (before < 0 ? 0 : before) + step;
  stateTime_ += step;
  float len = s.clip ? s.clip->length : 0;
  bool reachedEnd = false;
  if (s.Loops()) {
    // Normalised time keeps growing past 1 so exit times count whole loops.
  } else if (stateTime_ >= len) {
    stateTime_ = len;
    reachedEnd = true;
  }
  if (s.clip) {
    // Wraps the ever-growing time into the clip: 1.5 s of a 0.6 s loop samples at 0.3 s.
    float t = s.Loops() && len > 0 ? std::fmod(stateTime_, len) : stateTime_;
    ApplyClip(*s.clip, bindings_[state_], t);
  }

  int entered = state_;
  // Handlers may change the state or the controller, so what is needed after the first event is
  // copied out of `s` here.
  AnimationClipRef clip = s.clip;
  std::string endEvent = reachedEnd && !endSent_ ? s.endEvent : std::string();
  // Set before any event goes out; set afterwards, it would mark the end event of a state entered
  // by a handler as already sent.
  if (reachedEnd) endSent_ = true;
  if (clip)
    ForEachClipEvent(*clip, before, elapsed_, [this](const ClipEvent& e) {
      Object().GetEngine().SendAnimationEvent(Object(), e.name);
    });
  if (!endEvent.empty()) Object().GetEngine().SendAnimationEvent(Object(), endEvent);
  // An event handler may have deactivated the object or jumped to another state.
  if (state_ != entered || !IsActiveAndEnabled()) return;
  for (int guard = 0; guard < 8 && TakeTransition(); ++guard) {
  }
}

void Animator::OnEnable() {
  // Without a usable controller the state stays -1, and Advance enters the default once one is
  // assigned.
  state_ = -1;
  if (controller && !controller->states.empty()) {
    int d = controller->FindState(controller->defaultState);
    Enter(d < 0 ? 0 : d);
  }
}

void Animator::OnDisable() {
  triggers_.clear();
}

void Animator::Update() {
  const Clock& clock = GetEngine().GetClock();
  Advance(UsesUnscaledTime() ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

}  // namespace md
