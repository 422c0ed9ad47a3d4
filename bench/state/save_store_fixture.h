// A save store as a player who has played a while has it: every key of the
// game written once through the save routines, in a temporary directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/device/device.h"
#include "platform/prefs/preferences.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"
#include "tests/support/save_everything.h"

namespace md::bench {

// Publishes raw pointers to its own device and preferences through the static SaveServices and
// SaveLoadData, so it must outlive their use, and a second live instance would take them over.
struct PopulatedStore {
  PopulatedStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "md-save-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so on success pattern already holds the new
    // directory's name.
    dir = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    // The temporary stream closes at the end of this statement, so the id is on disk before Device
    // is constructed.
    std::ofstream(dir + "/" + Device::kInstallIdFile) << "5d41402abc4b2a76b9719d911017c592\n";
    device = std::make_unique<Device>(dir);
    SaveServices::device = device.get();
    Open();
    // Loading comes before the assignments below, so it cannot replace the values they set.
    Modules::LoadDataSave();
    Modules::totalCoin = 123456;
    Modules::totalScore = 45678;
    Modules::listHeroUnlock = {"001", "002", "003", "004", "005", "006"};
    Modules::listSkisUnlock = {"001", "002", "003"};
    Modules::listCodeTerrain = "001,12;002,4;007,9;003,1;011,5;004,8;002,2";
    Modules::dataMissionsUse = std::string(180, 'm');
    Modules::dataChallengeUse = std::string(120, 'c');
    Modules::dataMissionsOld = std::string(180, 'o');
    Modules::dataChallengeOld = std::string(120, 'p');
    Modules::namePlayOnline = "Play321";
    Modules::nameRoomOnline = "Room123";
    test::SaveEverything();
    // Writes twelve keys, GetKeyYear through GetSkisSecond.
    for (const char* name : {"GetKey", "GetSkis"})
      for (const char* part : {"Year", "Month", "Day", "Hour", "Minute", "Second"})
        SaveLoadData::SaveInt(std::string(name) + part, 7);
    SaveLoadData::SaveInt("SaveTotalUseGame", 41);
  }
  ~PopulatedStore() {
    SaveLoadData::SetStore(nullptr);
    SaveServices::Reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A repeat call destroys the previous Preferences, so SetStore must follow to replace the old
  // pointer.
  void Open() {
    prefs = std::make_unique<Preferences>(dir + "/" + Preferences::kFileName);
    prefs->Load();
    SaveLoadData::SetStore(prefs.get());
  }

  std::string dir;
  std::unique_ptr<Device> device;
  std::unique_ptr<Preferences> prefs;
};

}  // namespace md::bench
