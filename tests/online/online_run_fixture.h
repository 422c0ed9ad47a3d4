// An engine with the score client and the picture client as the game has
// them, pointed at a scripted score server, and the shared record's online
// fields put back afterwards. Pump runs frames until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include "online/online_counters.h"
#include "online/score_client.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/prefs/preferences.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "tests/online/scripted_score_server.h"
#include "tests/platform/prefs/temp_dir.h"

namespace md::test {

struct OnlineRunFixture : ::testing::Test {
  OnlineRunFixture() : device(dir.path) {
    Modules::engine = &engine;
    Modules::SetServerAddresses(server.Base(), server.Base());
    SaveLoadData::SetStore(&prefs);
    engine.AddSystem(&client);
    engine.SetService<ScoreClient>(&client);
    engine.AddSystem(&http);
    engine.SetService<HttpClient>(&http);
    OnlineCounters::Reset();
  }
  ~OnlineRunFixture() override {
    Modules::SetServerAddresses("", "");
    SaveLoadData::SetStore(nullptr);
    Modules::fbNameEnemy.clear();
    Modules::fbAvatarEnemy.clear();
    Modules::fbHighScore.clear();
    Modules::totalScore = 100;
    Modules::countryEnemy = 1;
    Modules::listResources = nullptr;
    Modules::iconAvatarNull = nullptr;
    Modules::engine = nullptr;
    OnlineCounters::Reset();
  }
  // Frames of 1/60 s, the sockets given a moment between them.
  template <class Done>
  bool Pump(Done done, int frames = 900) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      engine.RunFrame(100);
      client.Http().RunUntilIdle(0.001);
      http.RunUntilIdle(0.001);
    }
    return done();
  }
  void Frames(int frames) {
    Pump([] { return false; }, frames);
  }

  TempDir dir;
  ScriptedScoreServer server;
  Device device;
  Preferences prefs;  // memory only
  ScoreClient client{&device};
  HttpClient http;
  Engine engine;  // goes first, with the components that hold requests
};

}  // namespace md::test
