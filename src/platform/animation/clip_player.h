// The clip player of a model: one clip at a time, started by name, each clip
// with its own speed, time and wrap mode. Gameplay reads the clip's own time
// (a roll lasts as long as its clip at its speed); switching clips blends the
// pose from the previous one over `fadeTime` for looks only, never delaying
// the new clip's time, its end or its events.
//
// A once clip that reaches its length stops there: its last pose holds, the
// player reports not playing, and its time goes back to 0 so that the next
// play starts it over. Events at times are sent to the model's object as
// animation events, once per pass over their time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_binding.h"
#include "platform/engine/component.h"

namespace md {

class ClipPlayer : public Component {
  MD_COMPONENT(ClipPlayer)

 public:
  struct ClipState {
    AnimationClipRef clip;
    float speed = 1;  // multiplies the clip's own speed
    float time = 0;   // seconds into the clip
    WrapMode wrap = WrapMode::kOnce;
    bool playing = false;

    float Length() const { return clip ? clip->length : 0; }
    const std::string& Name() const { return clip->name; }

   private:
    friend class ClipPlayer;
    double elapsed = -1;  // clip time since the play began; < 0 just begun
    ClipBinding binding;
  };

  // Authored.
  std::vector<AnimationClipRef> clips;
  std::string playOnStart;  // a clip name, played looping or once by its wrap
  float fadeTime = 0.1f;
  bool unscaledTime = false;  // runs while the game is paused

  ClipPlayer() = default;
  ClipPlayer(const ClipPlayer& other);  // authored fields only; states are per copy

  // The state of the clip called `name`, or null when the player has none.
  ClipState* GetState(std::string_view name);
  // The state of `clip`, added when the player did not have it yet.
  ClipState* AddClip(const AnimationClipRef& clip);

  // Plays the named clip and stops the others; false when there is none.
  // `fade` < 0 uses fadeTime; 0 snaps.
  bool Play(std::string_view name, float fade = -1);
  bool Play(const AnimationClipRef& clip, float fade = -1);
  void Stop();
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  float Length(std::string_view name);  // 0 when unknown
  const ClipState* Current() const { return current_ >= 0 ? &states_[current_] : nullptr; }
  const std::vector<ClipState>& States() {
    EnsureStates();
    return states_;
  }

  // Advances the playing clip by `dt` seconds of player time.
  void Advance(float dt);

  void Update() override;
  void Start() override;

  static void Describe(TypeBuilder<ClipPlayer>& t);

 private:
  struct Saved {
    ChannelTarget target;
    float value[3];
  };
  void EnsureStates();
  void Bind(ClipState& s);
  const float* RestOf(const ChannelTarget& t);
  void BeginFade(const ClipState* from, ClipState& to, float fade);

  std::vector<ClipState> states_;
  int current_ = -1;
  bool statesMade_ = false;  // the authored clips have their states
  std::vector<Saved> rest_;  // each channel's value before any clip moved it
  std::vector<Saved> fadeFrom_;
  std::vector<Saved> fadeToRest_;  // channels the previous clip moved and the new one does not
  float fadeLeft_ = 0;
  float fadeTotal_ = 0;
};

}  // namespace md
