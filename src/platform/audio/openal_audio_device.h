// Sound through OpenAL Soft: a fixed set of sources shared by the voices, and
// one buffer per clip, uploaded the first time the clip plays. Sounds are not
// placed in space (every source sits on the listener), which is how the game
// uses them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"

namespace md {

class OpenAlAudioDevice : public AudioDevice, public EngineSystem {
 public:
  static constexpr int kSources = 32;

  // Opens the default output; null with `error` set when there is none.
  static std::unique_ptr<OpenAlAudioDevice> Open(std::string* error);
  ~OpenAlAudioDevice() override;

  VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetListenerPosition(Vec3 position) override;

  // Frees the buffers of clips that nothing but this device still holds.
  void FrameBegin(Engine&) override;
  const std::string& DeviceName() const { return deviceName_; }

 private:
  OpenAlAudioDevice() = default;
  struct Source {
    unsigned id = 0;
    VoiceId voice = 0;
    const AudioClip* clip = nullptr;
  };
  struct Buffer {
    AudioClipRef clip;
    unsigned id = 0;
  };
  const Source* Find(VoiceId voice) const;
  Source* Find(VoiceId voice);
  unsigned BufferFor(const AudioClipRef& clip);
  bool SourceBusy(const Source& s) const;

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::string deviceName_;
  std::vector<Source> sources_;
  std::map<const AudioClip*, Buffer> buffers_;
  VoiceId next_ = 1;
  int framesSinceSweep_ = 0;
};

}  // namespace md
