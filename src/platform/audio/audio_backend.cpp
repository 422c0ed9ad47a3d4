/*
 * Picks the device and fills AudioBackend's two views of that one object: the owning AudioDevice
 * pointer and the raw EngineSystem pointer that Install hands to the loop.
 */
#include "platform/audio/audio_backend.h"

#include <string>

#include "platform/audio/null_audio_device.h"
#include "platform/audio/openal_audio_device.h"
#include "platform/engine/log.h"

namespace md {

AudioBackend OpenAudioBackend(bool headless) {
  AudioBackend backend;
  if (!headless) {
    std::string error;
    if (auto openal = OpenAlAudioDevice::Open(&error)) {
      LogInfo("audio: playing through " + openal->DeviceName());
      // Taken before the move below, which leaves the local pointer empty.
      backend.system = openal.get();
      backend.device = std::move(openal);
      backend.silent = false;
      return backend;
    }
    LogWarning("audio: " + error + "; the game runs silently");
  }
  auto null = std::make_unique<NullAudioDevice>();
  backend.system = null.get();
  backend.device = std::move(null);
  return backend;
}

}  // namespace md
