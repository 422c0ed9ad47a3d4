/*
 * Turns the frame's touches into pointer events for the UI and remembers which fingers' presses
 * the UI took. An id enters taken_ on a taken press and leaves when that touch ends or is
 * cancelled. TakenByUi only searches that list, so its answer dates from the latest FrameBegin.
 */
#include "platform/ui/ui_input_feed.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace md {

void UiInputFeed::FrameBegin(Engine&) {
  if (taken_.capacity() == 0) taken_.reserve(Input::kMaxTouches);
  for (int i = 0; i < input_.TouchCount(); ++i) {
    const Touch& t = input_.GetTouch(i);
    PointerPhase phase;
    switch (t.phase) {
      case TouchPhase::kBegan:
        phase = PointerPhase::kBegan;
        break;
      case TouchPhase::kMoved:
        phase = PointerPhase::kMoved;
        break;
      case TouchPhase::kEnded:
        phase = PointerPhase::kEnded;
        break;
      case TouchPhase::kCanceled:
        phase = PointerPhase::kCancelled;
        break;
      default:
        continue;  // a still finger tells the UI nothing
    }
    const bool taken = ui_.HandlePointer({t.fingerId, t.position, phase});
    const auto held = std::find(taken_.begin(), taken_.end(), t.fingerId);
    // The lookup above comes before either change, so a repeated press adds no second entry and
    // one erase is enough.
    if (phase == PointerPhase::kBegan && taken && held == taken_.end())
      taken_.push_back(t.fingerId);
    if ((phase == PointerPhase::kEnded || phase == PointerPhase::kCancelled) && held != taken_.end())
      taken_.erase(held);
  }
}

bool UiInputFeed::TakenByUi(int fingerId) const {
  return std::find(taken_.begin(), taken_.end(), fingerId) != taken_.end();
}

}  // namespace md
