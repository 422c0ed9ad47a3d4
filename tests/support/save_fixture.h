// A save store in a fresh temporary directory, a device with a fixed clock
// and install identifier, and the shared record's saved fields put back to
// their initial values around every test (they are process-wide).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "tests/platform/prefs/temp_dir.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/preferences.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"
#include "state/saved_values.h"

namespace md::test {

// The saved fields as a fresh install loads them, and the few run fields the
// load routine sets.
inline void ResetSavedRecord() {
  SavedValues::ResetAll();
  Modules::newMissions = false;
  Modules::newChallenge = false;
  Modules::fbName = "Null";
}

struct SaveFixture : ::testing::Test {
  SaveFixture() {
    SetLogLevel(LogLevel::kError);
    ResetSavedRecord();
    Modules::engine = &engine;
    SaveLoadData::khoaBiMat = kDefaultSaveKey;
    std::ofstream(dir.File(Device::kInstallIdFile)) << "a1b2c3d4e5f60718293a4b5c6d7e8f90\n";
    UseDevice(dir.path);
    Reopen();
  }
  ~SaveFixture() override {
    SaveLoadData::SetStore(nullptr);
    SaveServices::Reset();
    SaveLoadData::khoaBiMat = kDefaultSaveKey;
    Modules::engine = nullptr;
    ResetSavedRecord();
  }

  void UseDevice(const std::string& dataDir) {
    device = std::make_unique<Device>(dataDir);
    device->SetClock([this] { return today; });
    SaveServices::device = device.get();
  }
  // As a new launch reads the file: a fresh store object over the same file.
  void Reopen() {
    prefs = std::make_unique<Preferences>(PrefsPath());
    prefs->Load();
    SaveLoadData::SetStore(prefs.get());
  }
  // A whole start: the record as a new process has it, then the load routine.
  void Launch() {
    ResetSavedRecord();
    Reopen();
    Modules::LoadDataSave();
  }
  std::string PrefsPath() const { return dir.File(Preferences::kFileName); }
  std::string FileText() const {
    std::ifstream in(PrefsPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempDir dir;
  Engine engine;
  LocalDateTime today{2024, 6, 17, 10, 30, 0};
  std::unique_ptr<Device> device;
  std::unique_ptr<Preferences> prefs;
};

}  // namespace md::test
