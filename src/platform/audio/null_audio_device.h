// A sound device that plays nothing but keeps time: a voice "plays" for its
// clip's length divided by its pitch (forever when looping). It counts every
// start, per clip and in all, and keeps the last few in full, so tests can see
// what the game played while a long headless run stays the same size.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"

namespace md {

class NullAudioDevice : public AudioDevice, public EngineSystem {
 public:
  struct PlayRecord {
    std::string clip;
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    double time = 0;  // device time when it started
  };

  // The last kKept plays, oldest first.
  class RecentPlays {
   public:
    static constexpr size_t kKept = 32;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const PlayRecord& operator[](size_t i) const { return ring_[(first_ + i) % kKept]; }
    const PlayRecord& back() const { return (*this)[count_ - 1]; }

   private:
    friend class NullAudioDevice;
    PlayRecord& Push();
    void Clear() { first_ = count_ = 0; }
    std::array<PlayRecord, kKept> ring_;
    size_t first_ = 0;
    size_t count_ = 0;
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

  const RecentPlays& Plays() const { return recent_; }
  uint64_t PlayCount() const { return total_; }
  uint64_t PlayCount(std::string_view clip) const;
  // Forgets the plays and their counts (not the voices still sounding).
  void ClearPlays();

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
  RecentPlays recent_;
  uint64_t total_ = 0;
  std::map<std::string, uint64_t, std::less<>> counts_;  // as many as the game has clips
};

}  // namespace md
