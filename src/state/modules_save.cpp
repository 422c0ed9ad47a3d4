#include "state/modules_save.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "state/score_rounding.h"

namespace md {
namespace {

void Save(std::string_view key, const std::string& text) {
  SaveLoadData::SaveData(key, text, true);
}
void SaveInt(std::string_view key, int value) {
  Save(key, std::to_string(value));
}

std::string Join(const std::vector<std::string>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ';';
    out += list[i];
  }
  return out;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t semi = text.find(';', start);
    parts.push_back(
        text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) return parts;
    start = semi + 1;
  }
}

// The value, or the key's Missing text when it reads as empty.
std::string Load(std::string_view key, std::string_view missing) {
  std::string v = SaveLoadData::LoadData(key, true);
  return v.empty() ? std::string(missing) : v;
}

int LoadInt(std::string_view key, std::string_view missing) {
  return Modules::IntParseFast(Load(key, missing));
}

std::string RemoveSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

std::string DateText(const LocalDateTime& d) {
  return std::to_string(d.day) + ";" + std::to_string(d.month) + ";" + std::to_string(d.year);
}

int RandomUpTo1000() {
  if (Modules::engine) return Modules::engine->GetRandom().Range(0, 1000);
  // Only tools load the save store without an engine; they still get a name.
  static Random fallback(1);
  return fallback.Range(0, 1000);
}

}  // namespace

std::string SaveFormat::PointText(float value) {
  return std::to_string(std::lround(static_cast<double>(value) * 1000.0));
}

float SaveFormat::PointFromText(const std::string& text) {
  // IntParseFast knows no sign: the "-" is taken off first and applied after.
  if (!text.empty() && text[0] == '-')
    return -static_cast<float>(Modules::IntParseFast(std::string_view(text).substr(1))) / 1000.0f;
  return static_cast<float>(Modules::IntParseFast(text)) / 1000.0f;
}

void Modules::SaveScore() {
  Save("SaveScore", ScoreText(Modules::totalScore));
}
void Modules::SaveCoin() {
  SaveInt("SaveCoin", Modules::totalCoin);
}
void Modules::SaveKey() {
  SaveInt("SaveKey", Modules::totalKey);
}
void Modules::SaveSkis() {
  SaveInt("SaveSkis", Modules::totalSkis);
}
void Modules::SaveHeadStart() {
  SaveInt("SaveHeadStart", Modules::totalHeadStart);
}
void Modules::SaveScoreBooster() {
  SaveInt("SaveScoreBooster", Modules::totalScoreBooster);
}
void Modules::SaveBodyHero() {
  Save("SaveBodyHero", Modules::codeHeroUse);
}
void Modules::SaveSkisHero() {
  Save("SaveSkisHero", Modules::codeSkisUse);
}
void Modules::SaveLevelRocket() {
  SaveInt("SaveLevelRocket", Modules::levelUpgradeRocket);
}
void Modules::SaveLevelPower() {
  SaveInt("SaveLevelPower", Modules::levelUpgradePower);
}
void Modules::SaveLevelMagnet() {
  SaveInt("SaveLevelMagnet", Modules::levelUpgradeMagnet);
}
void Modules::SaveLevelXPoint() {
  SaveInt("SaveLevelXPoint", Modules::levelUpgradeXPoint);
}
void Modules::SaveLevelCable() {
  SaveInt("SaveLevelCable", Modules::levelUpgradeCable);
}
void Modules::SaveLevelSkis() {
  SaveInt("SaveLevelSkis", Modules::levelUpgradeSkis);
}
void Modules::SaveListHeroUnlock() {
  Save("SaveHeroUnlock", Join(Modules::listHeroUnlock));
}
void Modules::SaveListSkisUnlock() {
  Save("SaveSkisUnlock", Join(Modules::listSkisUnlock));
}
void Modules::SaveBonusFacebook() {
  Save("SaveBonusFacebook", Modules::bonusFacebook);
}
void Modules::SaveCheckLanguage() {
  SaveInt("SaveCheckLanguage", Modules::autoCheckLang);
}

void Modules::SaveSettingValue() {
  Save("SaveSetLanguage", SaveServices::languageCode
                              ? SaveServices::languageCode(Modules::indexLanguage)
                              : std::string("EN"));
  SaveInt("SaveSetVolumeBG", Modules::volumeBackground);
  SaveInt("SaveSetVolumeAT", Modules::volumeAction);
  SaveInt("SaveReducedEffect", Modules::reducedEffect);
  SaveInt("SaveSkyEffect", Modules::skyEffect);
  SaveInt("SaveSensitivity", Modules::valueSensitivity);
  SaveInt("SaveCountryEnemy", Modules::countryEnemy);
  SaveInt("SaveCurvedWorld", Modules::curvedWorld);
}

void Modules::SaveRateGame() {
  SaveInt("SaveRateGame", Modules::clickRate);
}
void Modules::SaveCheckInviteFB() {
  SaveInt("SaveCheckInviteFB", Modules::coinMaxInvite);
}
void Modules::SaveIndexTypeTerrain() {
  SaveInt("SaveIndexTypeTerrain", Modules::indexTypeTerrain);
}
void Modules::SaveIndexRunTerrain() {
  SaveInt("SaveIndexRunTerrain", Modules::indexRunTerrain);
}
void Modules::SavePointRunTerrain() {
  Save("SavePointRunTerrain", SaveFormat::PointText(Modules::pointRunTerrain));
}
void Modules::SavePointHeroTerrain() {
  Save("SavePointHeroTerrain", SaveFormat::PointText(Modules::pointHeroTerrain));
}
void Modules::SaveCodeRunTerrain() {
  Save("SaveCodeRunTerrain", Modules::listCodeTerrain);
}
void Modules::SaveGameGuide() {
  Save("SaveGameGuide", Modules::gameGuide);
}
void Modules::SaveDataMissions() {
  Save("SaveDataMissions", Modules::dataMissionsUse);
}
void Modules::SaveDataChallenge() {
  Save("SaveDataChallenge", Modules::dataChallengeUse);
}
void Modules::SaveDataMissionsOld() {
  Save("SaveDataMissionsOld", Modules::dataMissionsOld);
}
void Modules::SaveDataChallengeOld() {
  Save("SaveDataChallengeOld", Modules::dataChallengeOld);
}
void Modules::SaveNetworkNamePlay() {
  Save("NetworkNamePlay", Modules::namePlayOnline);
}
void Modules::SaveNetworkNameRoom() {
  Save("NetworkNameRoom", Modules::nameRoomOnline);
}
void Modules::SaveBonusWinFirst() {
  Save("SaveBonusWinFirst", std::to_string(Modules::bonusFirst) + ";" +
                                std::to_string(Modules::bonusWin) + ";" +
                                std::to_string(Modules::totalWin));
}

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

  // 2. The totals, collection and settings, in the key table's order.
  {
    std::string score = SaveLoadData::LoadData("SaveScore", true);
    if (score.empty()) score = ScoreText(Modules::totalScore);
    Modules::totalScore = static_cast<float>(Modules::IntParseFast(score));
  }
  Modules::totalCoin = LoadInt("SaveCoin", "0");
  Modules::totalKey = LoadInt("SaveKey", "0");
  Modules::totalSkis = LoadInt("SaveSkis", "5");
  Modules::totalHeadStart = LoadInt("SaveHeadStart", "3");
  Modules::totalScoreBooster = LoadInt("SaveScoreBooster", "0");
  Modules::codeHeroUse = Load("SaveBodyHero", "001");
  Modules::codeSkisUse = Load("SaveSkisHero", "001");
  Modules::levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
  Modules::levelUpgradePower = LoadInt("SaveLevelPower", "0");
  Modules::levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
  Modules::levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
  Modules::levelUpgradeCable = LoadInt("SaveLevelCable", "0");
  Modules::levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");
  Modules::listHeroUnlock = Split(Load("SaveHeroUnlock", "001"));
  Modules::listSkisUnlock = Split(Load("SaveSkisUnlock", "001"));
  Modules::bonusFacebook = Load("SaveBonusFacebook", "No");
  Modules::autoCheckLang = LoadInt("SaveCheckLanguage", "1");
  // "SaveSetLanguage" is a language code; the choice rule of step 3 maps it.
  Modules::volumeBackground = LoadInt("SaveSetVolumeBG", "1");
  Modules::volumeAction = LoadInt("SaveSetVolumeAT", "1");
  Modules::reducedEffect = LoadInt("SaveReducedEffect", "0");
  // "SaveSkyEffect" is written with the settings but never read back.
  Modules::valueSensitivity = LoadInt("SaveSensitivity", "60");
  Modules::countryEnemy = LoadInt("SaveCountryEnemy", "1");
  Modules::curvedWorld = LoadInt("SaveCurvedWorld", "1");
  Modules::clickRate = LoadInt("SaveRateGame", "0");
  Modules::coinMaxInvite = LoadInt("SaveCheckInviteFB", "5000");

  // 3. The language, now that every other setting holds its loaded value (the
  //    rule may save them all).
  if (SaveServices::chooseLanguage) SaveServices::chooseLanguage();
  if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
  if (Modules::fbName == "Null")
    Modules::fbName = SaveServices::noNameText ? SaveServices::noNameText(Modules::indexLanguage)
                                               : std::string("No name");

  // 4. Track progress saved by another version of the track is dropped; the
  //    runner's ground height still applies.
  if (SaveLoadData::LoadInt("SaveVersionCode", 0) != Modules::versionCode) {
    SaveLoadData::SaveInt("SaveVersionCode", Modules::versionCode);
    SaveLoadData::DeleteVar("SaveIndexTypeTerrain");
    SaveLoadData::DeleteVar("SaveIndexRunTerrain");
    SaveLoadData::DeleteVar("SavePointRunTerrain");
    SaveLoadData::DeleteVar("SaveCodeRunTerrain");
  }

  // 5. Where the last run ended.
  Modules::indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
  Modules::indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
  Modules::pointRunTerrain = SaveFormat::PointFromText(Load("SavePointRunTerrain", "0"));
  Modules::pointHeroTerrain = SaveFormat::PointFromText(Load("SavePointHeroTerrain", "0"));
  Modules::listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

  // 6. The tutorial is pending until it has been saved as done.
  Modules::gameGuide = Load("SaveGameGuide", "YES");

  // 7. A new day brings new missions and challenges and a fresh invite allowance.
  {
    const LocalDateTime today =
        SaveServices::device ? SaveServices::device->Now() : Device::SystemNow();
    std::vector<std::string> old = Split(Load("SaveOldDay", "1;1;2000"));
    old.resize(3);  // a short value counts as a different day
    const bool sameDay = Modules::IntParseFast(old[0]) == today.day &&
                         Modules::IntParseFast(old[1]) == today.month &&
                         Modules::IntParseFast(old[2]) == today.year;
    Modules::newMissions = !sameDay;
    Modules::newChallenge = !sameDay;
    if (!sameDay) {
      Save("SaveOldDay", DateText(today));
      Modules::coinMaxInvite = 5000;
      SaveCheckInviteFB();
    }
  }

  // 8. The missions and challenge in hand.
  Modules::dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
  Modules::dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
  Modules::dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
  Modules::dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

  // 9. Race names; made-up ones are saved by the race lobby when it uses them.
  Modules::namePlayOnline = RemoveSpaces(SaveLoadData::LoadData("NetworkNamePlay", true));
  if (Modules::namePlayOnline.empty())
    Modules::namePlayOnline = "Play" + std::to_string(RandomUpTo1000());
  Modules::nameRoomOnline = RemoveSpaces(SaveLoadData::LoadData("NetworkNameRoom", true));
  if (Modules::nameRoomOnline.empty())
    Modules::nameRoomOnline = "Room" + std::to_string(RandomUpTo1000());

  // 10. First-run bonus and race results.
  {
    std::vector<std::string> parts = Split(Load("SaveBonusWinFirst", "0;0;0"));
    parts.resize(3);
    Modules::bonusFirst = Modules::IntParseFast(parts[0]);
    Modules::bonusWin = Modules::IntParseFast(parts[1]);
    Modules::totalWin = Modules::IntParseFast(parts[2]);
  }
}

SavedTotals SaveFormat::CaptureTotals() {
  return {Modules::totalCoin,      Modules::totalKey,          Modules::totalSkis,
          Modules::totalHeadStart, Modules::totalScoreBooster, Modules::totalScore};
}

}  // namespace md
