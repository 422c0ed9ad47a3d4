/*
 * Advances chains of coroutines in which each one holds the routine it awaits as `child`. A step
 * descends to the innermost routine, resumes it once its wait is over and arms whatever wait it
 * stops on next.
 */
#include "platform/engine/routine.h"

#include "platform/engine/clock.h"

namespace md {

void ArmRoutine(Routine::Handle h, int64_t gameTime, int64_t unscaledTime) {
  for (; h; h = h.promise().child) {
    RoutineWait& w = h.promise().wait;
    if (w.armed) continue;
    if (w.kind == RoutineWait::Kind::kSeconds) w.until = gameTime + Clock::SecondsToTicks(w.seconds);
    if (w.kind == RoutineWait::Kind::kSecondsUnscaled) w.until = unscaledTime + Clock::SecondsToTicks(w.seconds);
    w.armed = true;
  }
}

namespace {
bool WaitIsOver(const RoutineWait& w, int64_t gameTime, int64_t unscaledTime) {
  switch (w.kind) {
    case RoutineWait::Kind::kNone:
    case RoutineWait::Kind::kNextFrame: return true;
    case RoutineWait::Kind::kSeconds: return gameTime >= w.until;
    case RoutineWait::Kind::kSecondsUnscaled: return unscaledTime >= w.until;
    case RoutineWait::Kind::kUntil: return !w.condition || w.condition();
  }
  return true;
}
}  // namespace

bool StepRoutine(Routine::Handle h, int64_t gameTime, int64_t unscaledTime) {
  auto& p = h.promise();
  if (p.child) {
    // When the child ends in this step, the parent resumes at once instead of a frame later.
    if (!p.child.done() && !StepRoutine(p.child, gameTime, unscaledTime)) return false;
    p.child.destroy();
    p.child = {};
  } else if (!WaitIsOver(p.wait, gameTime, unscaledTime)) {
    return false;
  }
  // Must precede the resume, because the resumed body stores its next wait here.
  p.wait = {};
  h.resume();
  if (h.done()) return true;
  ArmRoutine(h, gameTime, unscaledTime);
  return false;
}

}  // namespace md
