// The save fixture with the economy's built-in table, a clean purchase
// tally, and a few helpers to build small UI pieces in code.
#pragma once

#include <string>

#include "state/economy.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "tests/support/save_fixture.h"

namespace md::test {

struct StoreFixture : SaveFixture {
  StoreFixture() {
    Economy::Install(Economy::Defaults());
    Launch();
    Modules::spentCoins = 0;
    Modules::purchasesMade = 0;
    Modules::nextPageOpenBox = "ShowAchievement";
    Modules::containOpenBox = nullptr;
    Modules::containShopItem = nullptr;
  }
  ~StoreFixture() override {
    Modules::containOpenBox = nullptr;
    Modules::containShopItem = nullptr;
    Economy::Install(Economy::Defaults());
  }

  // An inactive object, so components get their fields before OnCreate.
  GameObject* Make(const char* name, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    return o;
  }
  UiText* Label(const char* name, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    return o->AddComponent<UiText>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrameSeconds(1.0 / 60);
  }
  int Flushes() const { return SaveLoadData::FlushCount(); }
  // What a new launch reads back from the file.
  void Relaunch() { Launch(); }
};

}  // namespace md::test
