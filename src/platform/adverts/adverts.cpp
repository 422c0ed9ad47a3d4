/*
 * Stands in for a rewarded video with a countdown overlay and hands each caller its outcome
 * through a queue. A request only records state. FrameBegin does the rest in a fixed order:
 * deliver queued outcomes, build the overlay if a video has just been asked for, then check for a
 * skip and run the clock down. Both endings go through Finish, which tears the overlay down and
 * queues the result for the next FrameBegin.
 */
#include "platform/adverts/adverts.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"

namespace md {

namespace {

GameObject* Box(Engine& engine, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                Vec2 position, Vec2 size) {
  GameObject* o = engine.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

UiText* Label(GameObject* o, const std::string& text, float size, Color color) {
  auto* t = o->AddComponent<UiText>();
  t->text = text;
  t->font = "sans-bold";
  t->fontSize = size;
  t->alignment = 4;
  t->color = color;
  return t;
}

}  // namespace

void StandInAdverts::RequestInterstitial(std::string_view where) {
  ++interstitials_;
  LogInfo("adverts: interstitial requested (" + std::string(where) + "); none is shown");
}

void StandInAdverts::ShowRewardedVideo(std::string_view where, std::function<void(bool)> onDone) {
  ++rewarded_;
  if (showing_) {
    LogInfo("adverts: rewarded video requested (" + std::string(where) +
            ") while one shows; it reports not completed");
    // The refused request goes straight to the queue, so the running video and its callback in
    // current_ stay untouched. Null callbacks are dropped because FrameBegin calls every queued
    // one unchecked.
    if (onDone) due_.push_back({std::move(onDone), false});
    return;
  }
  LogInfo("adverts: rewarded video (" + std::string(where) + ") shown as the local stand-in");
  current_ = std::move(onDone);
  showing_ = true;
  startPending_ = true;
  // Skip() can set this flag at any time, so a leftover one must not end the new video.
  skipRequested_ = false;
  secondsLeft_ = kVideoSeconds;
  // No countdown value equals -1, so the first UpdateCountdownText is sure to write its text.
  shownSeconds_ = -1;
}

void StandInAdverts::Finish(bool completed) {
  showing_ = false;
  if (completed) ++completed_;
  if (GameObject* o = overlay_.Get(); o && engine_) engine_->Destroy(o);
  overlay_ = nullptr;
  countdownText_ = nullptr;
  if (current_) due_.push_back({std::move(current_), completed});
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  current_ = nullptr;
}

void StandInAdverts::BuildOverlay(Engine& engine) {
  GameObject* root = Box(engine, "StandInAdvert", nullptr, {0, 0}, {1, 1}, {}, {});
  engine.KeepOnLoad(root);
  auto* canvas = root->AddComponent<UiCanvas>();
  canvas->sortOrder = 1000;  // over every page and dialog
  // The backdrop takes every press, so nothing underneath is tapped through it.
  root->AddComponent<UiPicture>()->color = Color::FromBytes(12, 14, 22, 240);
  GameObject* title = Box(engine, "Title", root, {0, 0.5f}, {1, 0.5f}, {0, 90}, {-40, 60});
  Label(title, "Advert", 34, {1, 1, 1, 1});
  GameObject* note = Box(engine, "Note", root, {0, 0.5f}, {1, 0.5f}, {0, 30}, {-60, 50});
  Label(note, "A stand-in for a rewarded video: watch it to the end for the reward.", 15,
        Color::FromBytes(200, 206, 220));
  GameObject* count = Box(engine, "Countdown", root, {0, 0.5f}, {1, 0.5f}, {0, -40}, {-40, 80});
  Label(count, "", 56, Color::FromBytes(255, 210, 80));
  countdownText_ = ObjectRef(count);
  GameObject* skip = Box(engine, "Skip", root, {1, 1}, {1, 1}, {-70, -50}, {110, 48});
  skip->AddComponent<UiPicture>()->color = Color::FromBytes(70, 76, 96);
  // The click only sets a flag; FrameBegin destroys the overlay later, not from inside its own
  // button's handler. The listener holds this object's pointer, so the object must outlive the
  // overlay.
  skip->AddComponent<UiButton>()->AddClickListener([this] { Skip(); });
  GameObject* skipText = Box(engine, "Text", skip, {0, 0}, {1, 1}, {}, {});
  Label(skipText, "Skip", 20, {1, 1, 1, 1});
  overlay_ = ObjectRef(root);
}

void StandInAdverts::UpdateCountdownText() {
  // Rounds up: 4.2 seconds left shows 5 and 0.3 shows 1. Zero is never shown, since FrameBegin
  // finishes the video first.
  int seconds = static_cast<int>(std::ceil(secondsLeft_));
  if (seconds == shownSeconds_) return;  // no string per frame
  shownSeconds_ = seconds;
  if (GameObject* o = countdownText_.Get())
    if (auto* t = o->GetComponent<UiText>()) t->text = std::to_string(seconds);
}

void StandInAdverts::FrameBegin(Engine& engine) {
  engine_ = &engine;
  const int64_t now = engine.GetClock().UnscaledTicks();
  // Swapped out first: a callback may ask for another video.
  std::vector<Outcome> due;
  due.swap(due_);
  // A video requested by one of these callbacks gets its overlay later in this same call.
  for (Outcome& o : due) o.done(o.completed);

  if (!showing_) {
    lastTicks_ = now;
    return;
  }
  if (startPending_) {
    startPending_ = false;
    // The clock starts here, so time between the request and the overlay is not counted.
    lastTicks_ = now;
    BuildOverlay(engine);
    UpdateCountdownText();
    return;
  }
  if (input_ && input_->GetKeyDown(InputKey::kBack)) {
    input_->ConsumeKeyDown(InputKey::kBack);
    skipRequested_ = true;
  }
  // Tested before the clock, so a skip on the last frame still counts as not completed.
  if (skipRequested_) {
    Finish(false);
    return;
  }
  secondsLeft_ -= static_cast<float>(Clock::TicksToSeconds(now - lastTicks_));
  lastTicks_ = now;
  if (secondsLeft_ <= 0) {
    Finish(true);
    return;
  }
  UpdateCountdownText();
}

}  // namespace md
