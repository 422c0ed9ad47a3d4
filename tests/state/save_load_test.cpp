#include <gtest/gtest.h>

#include <regex>

#include "tests/support/save_fixture.h"
#include "state/score_rounding.h"
#include "tests/support/save_everything.h"

namespace md::test {
namespace {

using SaveLoad = SaveFixture;

TEST_F(SaveLoad, AFreshInstallLoadsTheDefaults) {
  Launch();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalHeadStart, 3);
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_EQ(Modules::totalScore, 100);
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::codeSkisUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_EQ(Modules::volumeBackground, 1);
  EXPECT_EQ(Modules::volumeAction, 1);
  EXPECT_EQ(Modules::valueSensitivity, 60);
  EXPECT_EQ(Modules::countryEnemy, 1);
  EXPECT_EQ(Modules::curvedWorld, 1);
  EXPECT_EQ(Modules::autoCheckLang, 1);
  EXPECT_EQ(Modules::bonusFacebook, "No");
  EXPECT_EQ(Modules::coinMaxInvite, 5000);
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_TRUE(Modules::newChallenge);
  EXPECT_EQ(Modules::fbName, "No name");
  EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")));
  EXPECT_TRUE(std::regex_match(Modules::nameRoomOnline, std::regex("Room[0-9]{1,3}")));
  EXPECT_EQ(Modules::bonusFirst + Modules::bonusWin + Modules::totalWin, 0);
  // The key came from the install identifier, and today was stamped.
  EXPECT_EQ(SaveLoadData::khoaBiMat, "a1b2c");
  EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "17;6;2024");
  EXPECT_EQ(SaveLoadData::LoadInt("SaveVersionCode", 0), Modules::versionCode);
}

void SetEverySavedField() {
  Modules::totalCoin = 1234;
  Modules::totalKey = 17;
  Modules::totalScore = 98765;
  Modules::totalSkis = 42;
  Modules::totalHeadStart = 4;
  Modules::totalScoreBooster = 6;
  Modules::codeHeroUse = "007";
  Modules::codeSkisUse = "003";
  Modules::listHeroUnlock = {"001", "007", "004"};
  Modules::listSkisUnlock = {"001", "", "003"};
  Modules::levelUpgradePower = 1;
  Modules::levelUpgradeMagnet = 2;
  Modules::levelUpgradeRocket = 3;
  Modules::levelUpgradeXPoint = 4;
  Modules::levelUpgradeCable = 5;
  Modules::levelUpgradeSkis = 6;
  Modules::bonusFacebook = "Yes";
  Modules::autoCheckLang = 0;
  Modules::volumeBackground = 0;
  Modules::volumeAction = 0;
  Modules::reducedEffect = 2;
  Modules::valueSensitivity = 85;
  Modules::countryEnemy = 0;
  Modules::curvedWorld = 0;
  Modules::clickRate = 1;
  Modules::coinMaxInvite = 2100;
  Modules::indexTypeTerrain = 3;
  Modules::indexRunTerrain = 9;
  Modules::pointRunTerrain = -12.5f;
  Modules::pointHeroTerrain = 2.25f;
  Modules::listCodeTerrain = "001,3;002,5";
  Modules::gameGuide = "NO";
  Modules::dataMissionsUse = "m;1;2";
  Modules::dataChallengeUse = "c;3";
  Modules::dataMissionsOld = "m;0";
  Modules::dataChallengeOld = "c;0";
  Modules::namePlayOnline = "Runner7";
  Modules::nameRoomOnline = "Room42";
  Modules::bonusFirst = 1;
  Modules::bonusWin = 2;
  Modules::totalWin = 13;
}


// Every save routine's key and format meets the load routine's, so a value
// comes back as it was saved.
TEST_F(SaveLoad, EverySavedValueComesBack) {
  Launch();  // the device key is in force from here on, as in the game
  SetEverySavedField();
  SaveEverything();
  Launch();
  EXPECT_EQ(Modules::totalCoin, 1234);
  EXPECT_EQ(Modules::totalKey, 17);
  EXPECT_EQ(Modules::totalScore, 98765);
  EXPECT_EQ(Modules::totalSkis, 42);
  EXPECT_EQ(Modules::totalHeadStart, 4);
  EXPECT_EQ(Modules::totalScoreBooster, 6);
  EXPECT_EQ(Modules::codeHeroUse, "007");
  EXPECT_EQ(Modules::codeSkisUse, "003");
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "007", "004"}));
  EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "", "003"}));
  EXPECT_EQ(Modules::levelUpgradePower, 1);
  EXPECT_EQ(Modules::levelUpgradeMagnet, 2);
  EXPECT_EQ(Modules::levelUpgradeRocket, 3);
  EXPECT_EQ(Modules::levelUpgradeXPoint, 4);
  EXPECT_EQ(Modules::levelUpgradeCable, 5);
  EXPECT_EQ(Modules::levelUpgradeSkis, 6);
  EXPECT_EQ(Modules::bonusFacebook, "Yes");
  EXPECT_EQ(Modules::autoCheckLang, 0);
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::volumeAction, 0);
  EXPECT_EQ(Modules::reducedEffect, 2);
  EXPECT_EQ(Modules::valueSensitivity, 85);
  EXPECT_EQ(Modules::countryEnemy, 0);
  EXPECT_EQ(Modules::curvedWorld, 0);
  EXPECT_EQ(Modules::clickRate, 1);
  EXPECT_EQ(Modules::coinMaxInvite, 2100);  // same day: not reset
  EXPECT_EQ(Modules::indexTypeTerrain, 3);
  EXPECT_EQ(Modules::indexRunTerrain, 9);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.5f);
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 2.25f);
  EXPECT_EQ(Modules::listCodeTerrain, "001,3;002,5");
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_EQ(Modules::dataMissionsUse, "m;1;2");
  EXPECT_EQ(Modules::dataChallengeUse, "c;3");
  EXPECT_EQ(Modules::dataMissionsOld, "m;0");
  EXPECT_EQ(Modules::dataChallengeOld, "c;0");
  EXPECT_EQ(Modules::namePlayOnline, "Runner7");
  EXPECT_EQ(Modules::nameRoomOnline, "Room42");
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::bonusWin, 2);
  EXPECT_EQ(Modules::totalWin, 13);
  EXPECT_FALSE(Modules::newMissions);
}

TEST_F(SaveLoad, StoredTextsHaveTheirDocumentedForms) {
  Launch();
  Modules::totalScore = 2.5f;
  Modules::SaveScore();
  EXPECT_EQ(prefs->GetString("SaveScore"), "2");
  Modules::totalScore = 3.5f;
  Modules::SaveScore();
  EXPECT_EQ(prefs->GetString("SaveScore"), "4");
  Modules::pointRunTerrain = -12.5f;
  Modules::SavePointRunTerrain();
  EXPECT_EQ(prefs->GetString("SavePointRunTerrain"), "-12500");
  Modules::listHeroUnlock = {};
  Modules::SaveListHeroUnlock();
  EXPECT_EQ(prefs->GetString("SaveHeroUnlock"), "");
  Modules::bonusFirst = 1, Modules::bonusWin = 0, Modules::totalWin = 3;
  Modules::SaveBonusWinFirst();
  EXPECT_EQ(prefs->GetString("SaveBonusWinFirst"), "1;0;3");
  Modules::totalCoin = -40;
  Modules::SaveCoin();
  EXPECT_EQ(prefs->GetString("SaveCoin"), "-40");
  // Eight settings, the language as its short code.
  SaveServices::languageCode = [](int index) { return index == 2 ? std::string("VN") : "EN"; };
  Modules::indexLanguage = 2;
  Modules::SaveSettingValue();
  EXPECT_EQ(prefs->GetString("SaveSetLanguage"), "VN");
  for (const char* key :
       {"SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect", "SaveSkyEffect",
        "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld"})
    EXPECT_TRUE(prefs->HasKey(std::string(key) + "mh")) << key;
}

TEST_F(SaveLoad, AStoredNegativePositionLoadsAsThousandths) {
  Launch();
  SaveLoadData::SaveData("SavePointRunTerrain", "-12500", true);
  SaveLoadData::SaveData("SavePointHeroTerrain", "750", true);
  Launch();
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.5f);
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 0.75f);
}

// Editing the clear value in the file by hand makes it fail its check.
TEST_F(SaveLoad, AHandEditedValueFallsBackToItsDefault) {
  Launch();
  Modules::totalCoin = 500;
  Modules::SaveCoin();
  Modules::totalSkis = 9;
  Modules::SaveSkis();
  std::string text = FileText();
  size_t at = text.find("\"SaveCoin\": \"500\"");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, 17, "\"SaveCoin\": \"99999\"");
  std::ofstream(PrefsPath()) << text;
  Launch();
  EXPECT_FALSE(prefs->Recovered());
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalSkis, 9);  // the others are untouched
}

// The store copied to another install: a different key, so every value fails.
TEST_F(SaveLoad, AnotherDevicesStoreGivesTheDefaults) {
  Launch();
  SetEverySavedField();
  SaveEverything();
  TempDir other;
  std::ofstream(other.File(Device::kInstallIdFile)) << "ffee00112233445566778899aabbccdd\n";
  std::filesystem::copy_file(PrefsPath(), other.File(Preferences::kFileName));
  UseDevice(other.path);
  ResetSavedRecord();
  prefs = std::make_unique<Preferences>(other.File(Preferences::kFileName));
  prefs->Load();
  SaveLoadData::SetStore(prefs.get());
  Modules::LoadDataSave();
  EXPECT_EQ(SaveLoadData::khoaBiMat, "ffee0");
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalScore, 100);
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::valueSensitivity, 60);
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Modules::totalWin, 0);
  EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")));
}

TEST_F(SaveLoad, ARaceNameWithASpaceIsReplaced) {
  Launch();
  Modules::namePlayOnline = "Big Runner";
  Modules::SaveNetworkNamePlay();
  Launch();
  EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")))
      << Modules::namePlayOnline;
}

TEST_F(SaveLoad, ANewDayResetsTheInviteAllowanceAndTheSameDayDoesNot) {
  Launch();
  EXPECT_TRUE(Modules::newMissions);
  Modules::coinMaxInvite = 1200;
  Modules::SaveCheckInviteFB();

  today.hour = 23;  // later the same day
  Launch();
  EXPECT_FALSE(Modules::newMissions);
  EXPECT_FALSE(Modules::newChallenge);
  EXPECT_EQ(Modules::coinMaxInvite, 1200);

  // The same day of another month or year is still a new day.
  for (LocalDateTime next :
       {LocalDateTime{2024, 6, 18}, LocalDateTime{2024, 7, 18}, LocalDateTime{2025, 7, 18}}) {
    today = next;
    Modules::coinMaxInvite = 300;
    Modules::SaveCheckInviteFB();
    Launch();
    EXPECT_TRUE(Modules::newMissions) << next.day << "/" << next.month << "/" << next.year;
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), std::to_string(next.day) + ";" +
                                                              std::to_string(next.month) + ";" +
                                                              std::to_string(next.year));
    Launch();
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_FALSE(Modules::newMissions);
  }
}

TEST_F(SaveLoad, AVersionChangeDropsTheTrackProgressButNotTheGroundHeight) {
  Launch();
  SetEverySavedField();
  SaveEverything();
  SaveLoadData::SaveInt("SaveVersionCode", 1);
  Launch();
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_EQ(Modules::indexRunTerrain, 0);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0);
  EXPECT_EQ(Modules::listCodeTerrain, "");
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 2.25f);
  EXPECT_EQ(Modules::totalCoin, 1234);
  EXPECT_FALSE(prefs->HasKey("SavePointRunTerrain"));
  EXPECT_FALSE(prefs->HasKey("SaveCodeRunTerrainmh"));
  EXPECT_EQ(prefs->GetInt("SaveVersionCode"), 2);
}

// A stand-in for the text table's rule that takes the system language the
// way it does: the language and the check flag change and all settings are
// saved with the values loaded so far.
TEST_F(SaveLoad, TakingTheSystemLanguageKeepsTheOtherSettings) {
  Launch();
  Modules::volumeBackground = 0;
  Modules::volumeAction = 0;
  Modules::reducedEffect = 1;
  Modules::valueSensitivity = 90;
  Modules::countryEnemy = 0;
  Modules::curvedWorld = 0;
  Modules::SaveSettingValue();

  SaveServices::languageCode = [](int index) { return index == 4 ? std::string("RU") : "EN"; };
  SaveServices::noNameText = [](int index) { return "name-" + std::to_string(index); };
  int calls = 0;
  SaveServices::chooseLanguage = [&] {
    ++calls;
    if (Modules::autoCheckLang != 1) return;
    Modules::indexLanguage = 4;
    Modules::autoCheckLang = 0;
    Modules::SaveCheckLanguage();
    Modules::SaveSettingValue();
  };
  Launch();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Modules::indexLanguage, 4);
  EXPECT_EQ(Modules::fbName, "name-4");
  Launch();
  EXPECT_EQ(Modules::autoCheckLang, 0);
  EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "RU");
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::volumeAction, 0);
  EXPECT_EQ(Modules::reducedEffect, 1);
  EXPECT_EQ(Modules::valueSensitivity, 90);
  EXPECT_EQ(Modules::countryEnemy, 0);
  EXPECT_EQ(Modules::curvedWorld, 0);
}

TEST_F(SaveLoad, WithoutALanguageRuleTheIndexStaysAndNegativesBecomeZero) {
  Modules::indexLanguage = -3;
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::indexLanguage, 0);
}

TEST_F(SaveLoad, ASaveWithoutADeviceUsesTheBuiltInKey) {
  SaveServices::device = nullptr;
  Launch();
  EXPECT_EQ(SaveLoadData::khoaBiMat, kDefaultSaveKey);
  Modules::totalCoin = 3;
  Modules::SaveCoin();
  Launch();
  EXPECT_EQ(Modules::totalCoin, 3);
}

}  // namespace
}  // namespace md::test
