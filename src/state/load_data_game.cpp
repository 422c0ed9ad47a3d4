#include "state/load_data_game.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace md {

void LoadDataGame::OnCreate() {
  GetEngine().GetClock().SetTimeScale(1);

  // Capped where it is read, so a damaged count can neither overflow the
  // increment below nor read as a negative number of launches.
  Modules::totalUseGame =
      std::clamp(SaveLoadData::LoadInt("SaveTotalUseGame", 0), 0, kMaxLaunchCount);
  if (Modules::totalUseGame == 0) {
    // The first launch starts the cooldowns of both free rewards.
    Modules::SaveNewDateTime("GetSkis");
    Modules::SaveNewDateTime("GetKey");
  }
  Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxLaunchCount);
  SaveLoadData::SaveInt("SaveTotalUseGame", Modules::totalUseGame);

  Modules::LoadDataSave();
  Modules::listResources = listResources;
}

}  // namespace md
