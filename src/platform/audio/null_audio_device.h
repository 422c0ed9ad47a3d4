// A sound device that plays nothing but keeps time: a voice "plays" for its
// clip's length divided by its pitch (forever when looping). It records every
// start, so tests can see what the game played.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"

namespace md {

class NullAudioDevice : public AudioDevice, public EngineSystem {
 public:
  struct PlayRecord {
    std::string clip;
    float pitch;
    float volume;
    bool loop;
    double time;  // device time when it started
  };

  VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetListenerPosition(Vec3) override {}

  // Advances the device's clock by real frame time.
  void FrameBegin(Engine& engine) override { Advance(engine.GetClock().UnscaledDeltaTime()); }
  void Advance(double seconds) { now_ += seconds; }

  const std::vector<PlayRecord>& Plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }

 private:
  struct Voice {
    VoiceId id;
    double start;
    double length;  // seconds at pitch 1
    float pitch;
    bool loop;
    bool stopped;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  double now_ = 0;
  VoiceId next_ = 1;
  std::vector<Voice> voices_;
  std::vector<PlayRecord> plays_;
};

}  // namespace md
