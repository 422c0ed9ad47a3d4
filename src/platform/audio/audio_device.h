// What the game asks of a sound device: voices that play a clip with a pitch,
// a volume and looping. The OpenAL backend plays them; the null device (for
// headless runs, tests and machines without a sound card) only keeps time.
#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/engine/math.h"

namespace md {

using VoiceId = uint32_t;  // 0 is never a voice

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetListenerPosition(Vec3 position) = 0;
};

}  // namespace md
