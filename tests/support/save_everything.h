// Calls every save routine of the shared record once: a store holding every
// saved value, for the save tests and the save benchmark.
#pragma once

#include "state/modules.h"

namespace md::test {

inline void SaveEverything() {
  Modules::SaveScore();
  Modules::SaveCoin();
  Modules::SaveKey();
  Modules::SaveSkis();
  Modules::SaveHeadStart();
  Modules::SaveScoreBooster();
  Modules::SaveBodyHero();
  Modules::SaveSkisHero();
  Modules::SaveLevelRocket();
  Modules::SaveLevelPower();
  Modules::SaveLevelMagnet();
  Modules::SaveLevelXPoint();
  Modules::SaveLevelCable();
  Modules::SaveLevelSkis();
  Modules::SaveListHeroUnlock();
  Modules::SaveListSkisUnlock();
  Modules::SaveBonusFacebook();
  Modules::SaveCheckLanguage();
  Modules::SaveSettingValue();
  Modules::SaveRateGame();
  Modules::SaveCheckInviteFB();
  Modules::SaveIndexTypeTerrain();
  Modules::SaveIndexRunTerrain();
  Modules::SavePointRunTerrain();
  Modules::SavePointHeroTerrain();
  Modules::SaveCodeRunTerrain();
  Modules::SaveGameGuide();
  Modules::SaveDataMissions();
  Modules::SaveDataChallenge();
  Modules::SaveDataMissionsOld();
  Modules::SaveDataChallengeOld();
  Modules::SaveNetworkNamePlay();
  Modules::SaveNetworkNameRoom();
  Modules::SaveBonusWinFirst();
}

}  // namespace md::test
