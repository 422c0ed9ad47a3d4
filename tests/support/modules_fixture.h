// An engine with a null sound device, set as the shared record's engine, and
// the record's scene references cleared again afterwards (they must never
// outlive the engine that made them).
#pragma once

#include <gtest/gtest.h>

#include "platform/audio/null_audio_device.h"
#include "platform/engine/engine.h"
#include "state/modules.h"

namespace md::test {

struct ModulesFixture : ::testing::Test {
  ModulesFixture() {
    engine.SetService<AudioDevice>(&audio);
    engine.AddSystem(&audio);
    Modules::engine = &engine;
  }
  ~ModulesFixture() override {
    Modules::audioSource.clear();
    Modules::panelEffectAddPoint = nullptr;
    Modules::engine = nullptr;
  }

  static AudioClipRef Clip(const char* name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return clip;
  }

  void AddPlayers(int count) {
    GameObject* holder = engine.CreateObject("sounds");
    for (int i = 0; i < count; ++i)
      Modules::audioSource.push_back(holder->AddComponent<SoundPlayer>());
  }

  NullAudioDevice audio;
  Engine engine;
};

}  // namespace md::test
