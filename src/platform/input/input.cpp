#include "platform/input/input.h"

#include <algorithm>

namespace md {

void Input::FeedKey(InputKey key, bool pressed) {
  if (key == InputKey::kCount) return;
  queue_.push_back({Kind::kKey, key, pressed});
}

void Input::FeedTouch(int fingerId, Vec2 position, TouchPhase phase, int tapCount) {
  Event e{Kind::kTouch};
  e.id = fingerId;
  e.position = position;
  e.phase = phase;
  e.tapCount = tapCount;
  queue_.push_back(e);
}

void Input::FeedFocus(bool focused) {
  queue_.push_back({Kind::kFocus, InputKey::kCount, focused});
}

void Input::FeedControllerCount(int count) {
  Event e{Kind::kControllers};
  e.id = count;
  queue_.push_back(e);
}

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

Touch* Input::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::kKey: {
      const size_t k = Index(e.key);
      if (e.on == held_[k]) return true;  // a repeat, or a release of a key not held
      if (keyChanged_[k]) return false;
      keyChanged_[k] = true;
      held_[k] = e.on;
      if (e.on) down_[k] = true, ++seen_.keyPresses;
      return true;
    }
    case Kind::kTouch: {
      if (std::find(fingersChanged_.begin(), fingersChanged_.end(), e.id) != fingersChanged_.end())
        return false;
      Touch* t = FindTouch(e.id);
      if (e.phase == TouchPhase::kBegan) {
        if (!t) {
          if (touches_.size() >= kMaxTouches) return true;  // more fingers than anyone reads
          touches_.push_back({e.id, e.position, {}, TouchPhase::kBegan, e.tapCount});
          ++seen_.touchesBegan;
          fingersChanged_.push_back(e.id);
          return true;
        }
        // A press on a finger still down (its release went missing): end it first.
        t->phase = TouchPhase::kCanceled;
        fingersChanged_.push_back(e.id);
        return false;
      }
      if (!t) return true;  // a move or release of a finger never pressed here
      if (e.phase == TouchPhase::kMoved) {
        // Moves merge within a frame; the phase says a move happened.
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        if (t->phase == TouchPhase::kStationary) t->phase = TouchPhase::kMoved;
        return true;
      }
      // Ended or cancelled: the last position counts.
      if (t->phase == TouchPhase::kBegan) {
        fingersChanged_.push_back(e.id);  // begun this frame: end it next frame
        return false;
      }
      t->deltaPosition = t->deltaPosition + (e.position - t->position);
      t->position = e.position;
      t->phase = e.phase;
      fingersChanged_.push_back(e.id);
      return true;
    }
    case Kind::kFocus:
      if (!e.on && focused_) focusLost_ = true, ++seen_.focusLosses;
      focused_ = e.on;
      return true;
    case Kind::kControllers:
      controllers_ = e.id;
      seen_.mostControllers = std::max(seen_.mostControllers, controllers_);
      return true;
  }
  return true;
}

void Input::FrameBegin(Engine&) {
  // Last frame's ends are gone, its presses are over, its moves are still.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::kStationary;
    t.deltaPosition = {};
  }
  down_.fill(false);
  keyChanged_.fill(false);
  fingersChanged_.clear();
  focusLost_ = false;

  // Commit in order; an event that would change its key or finger twice
  // waits, and so does everything after it for the same key or finger, but
  // nothing else: the queue keeps its order for the next frame.
  size_t kept = 0;
  for (size_t i = 0; i < queue_.size(); ++i) {
    const Event& e = queue_[i];
    bool blocked = false;
    for (size_t j = 0; j < kept && !blocked; ++j) {
      const Event& w = queue_[j];
      blocked = w.kind == e.kind && ((e.kind == Kind::kKey && w.key == e.key) ||
                                     (e.kind == Kind::kTouch && w.id == e.id));
    }
    if (blocked || !Apply(e)) queue_[kept++] = e;
  }
  queue_.resize(kept);
}

}  // namespace md
