/*
 * Passes a component's requests on to the engine, which keeps the delayed calls, routines and
 * dispatch lists. Operation names are looked up in the type description, and calls are then
 * tracked by index. Apart from the enabled flag, these requests need an owner, since the engine is
 * reached through it.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace md {

Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; activation reads it later.
  if (!owner_ || !owner_->ActiveInHierarchy() || owner_->IsDestroying()) return;
  Engine& e = owner_->GetEngine();
  if (enabled) e.EnableComponent(*this);
  else e.DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return enableSent_; }

void Component::CallLater(std::string_view operation, float delaySeconds, bool unscaled) {
  GetEngine().ScheduleCall(*this, operation, delaySeconds, -1, unscaled);
}

void Component::CallRepeating(std::string_view operation, float firstDelaySeconds,
                              float rateSeconds, bool unscaled) {
  // The engine takes a negative rate as a single call, so it is raised to 0 to keep repeating.
  GetEngine().ScheduleCall(*this, operation, firstDelaySeconds, rateSeconds < 0 ? 0 : rateSeconds,
                           unscaled);
}

void Component::CancelCall(std::string_view operation) {
  int op = GetType().FindOperation(operation);
  // An unknown name must stop here, because -1 would cancel every operation's calls.
  if (op >= 0) GetEngine().CancelCallsOf(*this, op);
}

void Component::CancelAllCalls() { GetEngine().CancelCallsOf(*this, -1); }

bool Component::IsCallPending(std::string_view operation) const {
  int op = GetType().FindOperation(operation);
  return op >= 0 && GetEngine().HasPendingCall(*this, op);
}

bool Component::IsAnyCallPending() const { return GetEngine().HasPendingCall(*this, -1); }

RoutineId Component::StartRoutine(Routine routine) {
  return GetEngine().AddRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetEngine().StopRoutine(*this, id); }

void Component::StopAllRoutines() { GetEngine().StopRoutinesOf(*this); }

}  // namespace md
