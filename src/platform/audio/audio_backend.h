// Chooses the sound device at start-up: OpenAL Soft when a device opens, else
// (and always for headless runs) the null device, which keeps time silently.
#pragma once

#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"

namespace md {

struct AudioBackend {
  std::unique_ptr<AudioDevice> device;
  EngineSystem* system = nullptr;  // the same object, for Engine::AddSystem
  bool silent = true;              // the null device was chosen

  // Makes the device the engine's AudioDevice service and lets the loop drive it.
  void Install(Engine& engine) {
    engine.SetService<AudioDevice>(device.get());
    engine.AddSystem(system);
  }
};

// `headless` skips OpenAL altogether. A machine with no sound card gets the
// null device and one line in the log.
AudioBackend OpenAudioBackend(bool headless);

}  // namespace md
