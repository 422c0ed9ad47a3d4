/*
 * Plays one clip at a time, with a ClipState for each clip it knows. Play binds the clip, records
 * what the fade needs from the pose on show and makes the state current; Advance then moves its
 * time, writes the pose, mixes the fade over it and sends events. The list rest_ is shared by all
 * the states and holds transform values from before this player moved them. Play has to record the
 * fade before Advance writes the new pose, or there would be nothing old to blend from.
 */
#include "platform/animation/clip_player.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace md {

namespace {

// Object and channel identify a transform value. Custom channels would need the property as well,
// but the callers rule them out first.
bool SameChannel(const ChannelTarget& a, const ChannelTarget& b) {
  return a.object == b.object && a.channel == b.channel;
}

}  // namespace

ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Component(other),
      clips(other.clips),
      playOnStart(other.playOnStart),
      fadeTime(other.fadeTime),
      unscaledTime(other.unscaledTime) {}

void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& t) {
  t.Field("clips", &ClipPlayer::clips)
      .Field("playOnStart", &ClipPlayer::playOnStart)
      .Field("fadeTime", &ClipPlayer::fadeTime)
      .Field("unscaledTime", &ClipPlayer::unscaledTime);
}

void ClipPlayer::EnsureStates() {
  if (statesMade_) return;
  // Set before the loop because AddClip calls back into this method, which would otherwise recurse
  // without end.
  statesMade_ = true;
  for (const AnimationClipRef& c : clips)
    if (c) AddClip(c);
}

ClipPlayer::ClipState* ClipPlayer::GetState(std::string_view name) {
  EnsureStates();
  for (ClipState& s : states_)
    if (s.clip->name == name) return &s;
  return nullptr;
}

// Clip names stay unique among the states: a different clip with a known name returns the existing
// state. The pointer is good until another clip is added, since the vector may then move.
ClipPlayer::ClipState* ClipPlayer::AddClip(const AnimationClipRef& clip) {
  if (!clip) return nullptr;
  EnsureStates();
  for (ClipState& s : states_)
    if (s.clip == clip || s.clip->name == clip->name) return &s;
  ClipState s;
  s.clip = clip;
  s.wrap = clip->wrap;
  states_.push_back(std::move(s));
  return &states_.back();
}

// Saves the rest value of a channel the first time any clip binds it, before that clip is applied.
// Later clips find it through RestOf and do not overwrite it with an animated pose.
void ClipPlayer::Bind(ClipState& s) {
  if (s.binding.IsBoundTo(s.clip.get())) return;
  s.binding.Bind(Object(), s.clip);
  for (const ChannelTarget& t : s.binding.Targets()) {
    if (!t.object || t.channel == ClipChannel::kCustom || RestOf(t)) continue;
    Saved r{t, {}};
    ReadChannel(t, r.value);
    rest_.push_back(r);
  }
}

const float* ClipPlayer::RestOf(const ChannelTarget& t) {
  for (const Saved& r : rest_)
    if (SameChannel(r.target, t)) return r.value;
  return nullptr;
}

void ClipPlayer::BeginFade(const ClipState* from, ClipState& to, float fade) {
  fadeFrom_.clear();
  fadeToRest_.clear();
  fadeLeft_ = fadeTotal_ = fade;
  for (const ChannelTarget& t : to.binding.Targets()) {
    Saved s{t, {}};
    // Takes the pose as it stands, even halfway through another fade, so the blend starts from
    // what is on screen. Custom channels cannot be read and switch at once.
    if (fade > 0 && ReadChannel(t, s.value)) fadeFrom_.push_back(s);
  }
  if (!from) return;
  // Channels the old clip moved and the new one leaves alone go back to rest,
  // or a bone would stay wherever the old clip happened to leave it.
  for (const ChannelTarget& t : from->binding.Targets()) {
    if (t.channel == ClipChannel::kCustom || !t.object) continue;
    bool shared = false;
    for (const ChannelTarget& n : to.binding.Targets()) shared = shared || SameChannel(n, t);
    if (shared) continue;
    Saved s{t, {}};
    if (!ReadChannel(t, s.value)) continue;
    // With a fade, Advance brings the channel back gradually; without one, the rest value is
    // written immediately.
    if (fade > 0) {
      fadeToRest_.push_back(s);
    } else if (const float* rest = RestOf(t)) {
      WriteChannel(t, rest, 3);
    }
  }
}

// The state's time is kept: a clip cut off at 0.3 s goes on from there, while one that reached its
// end was set back to 0.
bool ClipPlayer::Play(std::string_view name, float fade) {
  ClipState* s = GetState(name);
  if (!s) return false;
  if (fade < 0) fade = fadeTime;
  Bind(*s);
  // Current() still gives the last clip after it has ended or been stopped, so the channels it
  // left posed are returned to rest too.
  const ClipState* from = Current();
  BeginFade(from, *s, fade);
  for (ClipState& other : states_) other.playing = false;
  s->playing = true;
  s->elapsed = -1;
  // Kept as an index because it survives growth of states_, which a pointer would not.
  current_ = static_cast<int>(s - states_.data());
  return true;
}

bool ClipPlayer::Play(const AnimationClipRef& clip, float fade) {
  ClipState* s = AddClip(clip);
  return s && Play(s->clip->name, fade);
}

// Leaves the pose, the clip's time and current_ as they are; a later Play still knows which clip
// came before.
void ClipPlayer::Stop() {
  for (ClipState& s : states_) s.playing = false;
  fadeFrom_.clear();
  fadeToRest_.clear();
  fadeLeft_ = 0;
}

bool ClipPlayer::IsPlaying() const {
  for (const ClipState& s : states_)
    if (s.playing) return true;
  return false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  for (const ClipState& s : states_)
    if (s.playing && s.clip->name == name) return true;
  return false;
}

float ClipPlayer::Length(std::string_view name) {
  ClipState* s = GetState(name);
  return s ? s->Length() : 0;
}

void ClipPlayer::Advance(float dt) {
  if (current_ < 0 || !states_[current_].playing) return;
  ClipState& s = states_[current_];
  AnimationClipRef clip = s.clip;  // events may start another clip
  const float len = clip->length;
  float step = dt * s.speed * clip->speed;
  double before = s.elapsed;
  s.elapsed = (before < 0 ? 0 : before) + step;
  // Two clocks run here: time wraps or clamps and selects the pose, while elapsed runs on from the
  // start of the play and selects the events.
  s.time += step;
  bool ended = false;
  if (s.wrap == WrapMode::kLoop) {
    if (len > 0) s.time = std::fmod(s.time, len);
    // Negative speed plays backwards: fmod leaves -0.1 negative, and adding a length of 0.6 gives
    // 0.5.
    if (s.time < 0) s.time += len;
  } else if (s.time >= len) {
    s.time = len;
    ended = true;
  } else if (s.time < 0) {
    s.time = 0;
  }

  // Sample the new clip, then blend the fade's remains over it.
  ApplyClip(*clip, s.binding, s.time);
  if (fadeLeft_ > 0) {
    fadeLeft_ -= dt;
    // The weight of the old pose falls from 1 to 0 in player time, whatever the clip's speed: a
    // 0.1 s fade after a 0.02 s step leaves 0.08 / 0.1 = 0.8.
    float w = fadeTotal_ > 0 && fadeLeft_ > 0 ? fadeLeft_ / fadeTotal_ : 0;
    float now[3];
    for (const Saved& f : fadeFrom_) {
      // Reads back what ApplyClip has just written, so the blend must come after it.
      if (!ReadChannel(f.target, now)) continue;
      for (int i = 0; i < 3; ++i) now[i] += (f.value[i] - now[i]) * w;
      WriteChannel(f.target, now, 3);
    }
    for (const Saved& f : fadeToRest_) {
      const float* rest = RestOf(f.target);
      if (!rest) continue;
      for (int i = 0; i < 3; ++i) now[i] = rest[i] + (f.value[i] - rest[i]) * w;
      WriteChannel(f.target, now, 3);
    }
    if (fadeLeft_ <= 0) fadeFrom_.clear(), fadeToRest_.clear();
  }

  // Done after posing, so the last pose holds, and before the events, so that a clip restarted by
  // a handler is not stopped again.
  if (ended) {
    s.playing = false;
    s.time = 0;
  }
  ForEachClipEvent(*clip, before, s.elapsed, [this](const ClipEvent& e) {
    Object().GetEngine().SendAnimationEvent(Object(), e.name);
  });
}

void ClipPlayer::Update() {
  const Clock& clock = GetEngine().GetClock();
  Advance(unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void ClipPlayer::Start() {
  // Leaves a clip alone that was started before Start ran. The fade of 0 snaps to the first clip.
  if (!playOnStart.empty() && !Current()) Play(playOnStart, 0);
}

}  // namespace md
