// A sound player on a scene object: one voice at a time with a clip, a pitch,
// a volume and looping. With no sound device it stays silent.
#pragma once

#include "platform/audio/audio_device.h"
#include "platform/engine/component.h"

namespace md {

class SoundPlayer : public Component {
  MD_COMPONENT(SoundPlayer)

 public:
  AudioClipRef clip;
  float pitch = 1;
  float volume = 1;
  bool loop = false;
  bool playOnStart = false;

  static void Describe(TypeBuilder<SoundPlayer>& t) {
    t.Field("clip", &SoundPlayer::clip)
        .Field("pitch", &SoundPlayer::pitch)
        .Field("volume", &SoundPlayer::volume)
        .Field("loop", &SoundPlayer::loop)
        .Field("playOnStart", &SoundPlayer::playOnStart);
  }

  SoundPlayer() = default;
  SoundPlayer(const SoundPlayer& o)
      : Component(o), clip(o.clip), pitch(o.pitch), volume(o.volume), loop(o.loop),
        playOnStart(o.playOnStart) {}

  // Starts `clip` from its beginning (stopping what this player was playing).
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Applies pitch, volume and looping to the voice that is playing.
  void Refresh();

  void Start() override {
    if (playOnStart) Play();
  }
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  AudioDevice* Device() const;
  VoiceId voice_ = 0;
};

}  // namespace md
