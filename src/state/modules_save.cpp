#include "state/modules_save.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "state/saved_values.h"
#include "state/score_rounding.h"

namespace md {
namespace {

std::string DateText(const LocalDateTime& d) {
  return std::to_string(d.day) + ";" + std::to_string(d.month) + ";" + std::to_string(d.year);
}

}  // namespace

int SaveFormat::IntFromText(std::string_view text, int fallback) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() ? value : fallback;
}

std::string SaveFormat::PointText(float value) {
  return std::to_string(std::lround(static_cast<double>(value) * 1000.0));
}

float SaveFormat::PointFromText(const std::string& text) {
  return static_cast<float>(IntFromText(text, 0)) / 1000.0f;
}

// One line a routine: each writes its row(s) of the saved-value table.
void Modules::SaveScore() { SavedValues::Save("SaveScore"); }
void Modules::SaveCoin() { SavedValues::Save("SaveCoin"); }
void Modules::SaveKey() { SavedValues::Save("SaveKey"); }
void Modules::SaveSkis() { SavedValues::Save("SaveSkis"); }
void Modules::SaveHeadStart() { SavedValues::Save("SaveHeadStart"); }
void Modules::SaveScoreBooster() { SavedValues::Save("SaveScoreBooster"); }
void Modules::SaveBodyHero() { SavedValues::Save("SaveBodyHero"); }
void Modules::SaveSkisHero() { SavedValues::Save("SaveSkisHero"); }
void Modules::SaveLevelRocket() { SavedValues::Save("SaveLevelRocket"); }
void Modules::SaveLevelPower() { SavedValues::Save("SaveLevelPower"); }
void Modules::SaveLevelMagnet() { SavedValues::Save("SaveLevelMagnet"); }
void Modules::SaveLevelXPoint() { SavedValues::Save("SaveLevelXPoint"); }
void Modules::SaveLevelCable() { SavedValues::Save("SaveLevelCable"); }
void Modules::SaveLevelSkis() { SavedValues::Save("SaveLevelSkis"); }
void Modules::SaveListHeroUnlock() { SavedValues::Save("SaveHeroUnlock"); }
void Modules::SaveListSkisUnlock() { SavedValues::Save("SaveSkisUnlock"); }
void Modules::SaveBonusFacebook() { SavedValues::Save("SaveBonusFacebook"); }
void Modules::SaveCheckLanguage() { SavedValues::Save("SaveCheckLanguage"); }
void Modules::SaveSettingValue() {
  // The eight settings are one change: a quit between two of them must not
  // leave half of them written.
  SaveLoadData::FlushOnce oneWrite;
  SavedValues::SaveGroup(SavedGroup::kSettings);
}
void Modules::SaveRateGame() { SavedValues::Save("SaveRateGame"); }
void Modules::SaveCheckInviteFB() { SavedValues::Save("SaveCheckInviteFB"); }
void Modules::SaveIndexTypeTerrain() { SavedValues::Save("SaveIndexTypeTerrain"); }
void Modules::SaveIndexRunTerrain() { SavedValues::Save("SaveIndexRunTerrain"); }
void Modules::SavePointRunTerrain() { SavedValues::Save("SavePointRunTerrain"); }
void Modules::SavePointHeroTerrain() { SavedValues::Save("SavePointHeroTerrain"); }
void Modules::SaveCodeRunTerrain() { SavedValues::Save("SaveCodeRunTerrain"); }
void Modules::SaveGameGuide() { SavedValues::Save("SaveGameGuide"); }
void Modules::SaveDataMissions() { SavedValues::Save("SaveDataMissions"); }
void Modules::SaveDataChallenge() { SavedValues::Save("SaveDataChallenge"); }
void Modules::SaveDataMissionsOld() { SavedValues::Save("SaveDataMissionsOld"); }
void Modules::SaveDataChallengeOld() { SavedValues::Save("SaveDataChallengeOld"); }
void Modules::SaveNetworkNamePlay() { SavedValues::Save("NetworkNamePlay"); }
void Modules::SaveNetworkNameRoom() { SavedValues::Save("NetworkNameRoom"); }
void Modules::SaveBonusWinFirst() { SavedValues::Save("SaveBonusWinFirst"); }

void Modules::LoadDataSave() {
  // 1. The device's own key: a store copied from another install fails every
  //    check and the game starts from the defaults there.
  if (Device* device = SaveServices::device) {
    const std::string& id = device->InstallId();
    if (id.size() >= 5)
      SaveLoadData::khoaBiMat = id.substr(0, 5);
    else
      LogOnce(LogLevel::kError, "save-short-id",
              "save store: the install identifier is too short; keeping the built-in key");
  }

  // 2. Track progress saved by another version of the track is dropped before
  //    anything is read; the runner's ground height still applies.
  if (SaveLoadData::LoadInt("SaveVersionCode", 0) != Modules::versionCode) {
    SaveLoadData::SaveInt("SaveVersionCode", Modules::versionCode);
    for (const SavedValue& row : SavedValues::All())
      if (row.trackProgress) SaveLoadData::DeleteVar(row.key);
  }

  // 3. Every saved value, in the table's order.
  for (const SavedValue& row : SavedValues::All())
    if (row.readBack) SavedValues::Load(row);
  // A sensitivity outside 0…100 (an old or hand-edited store) would make the
  // swipe thresholds negative, so every touch would count as a swipe.
  Modules::valueSensitivity = std::clamp(Modules::valueSensitivity, 0, 100);

  // 4. The language, now that every other setting holds its loaded value (the
  //    rule may save them all).
  if (SaveServices::chooseLanguage) SaveServices::chooseLanguage();
  if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
  if (Modules::fbName == "Null")
    Modules::fbName = SaveServices::noNameText ? SaveServices::noNameText(Modules::indexLanguage)
                                               : std::string("No name");

  // 5. A new day brings new missions and challenges and a fresh invite allowance.
  const LocalDateTime today =
      SaveServices::device ? SaveServices::device->Now() : Device::SystemNow();
  std::string oldDay = SaveLoadData::LoadData("SaveOldDay", true);
  if (oldDay.empty()) oldDay = "1;1;2000";
  int day = 0, month = 0, year = 0;
  // A short or damaged value counts as a different day.
  const bool sameDay = std::sscanf(oldDay.c_str(), "%d;%d;%d", &day, &month, &year) == 3 &&
                       day == today.day && month == today.month && year == today.year;
  Modules::newMissions = !sameDay;
  Modules::newChallenge = !sameDay;
  if (!sameDay) {
    SaveLoadData::SaveData("SaveOldDay", DateText(today), true);
    Modules::coinMaxInvite = 5000;
    SaveCheckInviteFB();
  }
}

SavedTotals SaveFormat::CaptureTotals() {
  // The best score as it is kept: the store holds it as a whole number, so
  // the totals at exit read the same as the next launch loads them.
  return {Modules::totalCoin,      Modules::totalKey,          Modules::totalSkis,
          Modules::totalHeadStart, Modules::totalScoreBooster,
          static_cast<float>(RoundHalfToEven(Modules::totalScore))};
}

}  // namespace md
