// The child of the kill soak (kill_soak.py).
//
//   save_soak_child DIR run     saves an ever-growing coin count through the
//                               save store, printing each value once it is
//                               on disk, until it is killed
//   save_soak_child DIR behind  the same with the write-behind writer; a value
//                               is printed once handed to the writer
//   save_soak_child DIR check   prints "ok <coins>" when the store parses and
//                               the value passes its check, else "bad <why>"
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/log.h"
#include "save_store_fixture.h"

int main(int argc, char** argv) {
  using namespace md;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIR run|behind|check\n", argv[0]);
    return 2;
  }
  SetLogLevel(LogLevel::kError);
  const std::string dir = argv[1];
  Device device(dir);
  SaveServices::device = &device;
  Preferences prefs(dir + "/" + Preferences::kFileName);
  bool parsed = prefs.Load();
  SaveLoadData::SetStore(&prefs);
  SaveLoadData::khoaBiMat = device.InstallId().substr(0, 5);

  if (std::strcmp(argv[2], "check") == 0) {
    if (!parsed) return std::printf("bad unparseable\n"), 1;
    std::string coins = SaveLoadData::LoadData("SaveCoin", true);
    if (prefs.HasKey("SaveCoin") && coins.empty()) return std::printf("bad check\n"), 1;
    std::printf("ok %d\n", coins.empty() ? -1 : Modules::IntParseFast(coins));
    return 0;
  }
  // A realistic store around the value that changes.
  if (!prefs.HasKey("SaveDataMissions")) {
    for (int i = 0; i < 60; ++i)
      SaveLoadData::SaveData("Filler" + std::to_string(i), std::string(40, 'f'), true);
    SaveLoadData::SaveData("SaveDataMissions", std::string(180, 'm'), true);
  }
  if (std::strcmp(argv[2], "behind") == 0) prefs.SetWriteBehind(true);
  std::string start = SaveLoadData::LoadData("SaveCoin", true);
  for (int coins = start.empty() ? 0 : Modules::IntParseFast(start) + 1;; ++coins) {
    SaveLoadData::SaveData("SaveCoin", std::to_string(coins), true);
    std::printf("%d\n", coins);
    std::fflush(stdout);
  }
}
