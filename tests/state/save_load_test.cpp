/*
 * Checks that saved values survive a relaunch, and what the load puts in place of those that are
 * missing, malformed, edited or from another install. Most tests launch, change fields of Modules,
 * save them, launch again and compare. The first launch matters because it puts the device's key
 * in force: values saved under a different key would fail their check later. SavedValues lists the
 * saved fields, so the tests of the whole record fill them through that table and compare
 * snapshots, one line of key=value per field read back. The remaining tests cover the day stamp,
 * the version stamp and the language services.
 */
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/save_fixture.h"
#include "state/score_rounding.h"
#include "tests/support/save_everything.h"
#include "state/saved_values.h"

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
  // The number in the name is drawn, so the test can check its form but not its value.
  EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")));
  EXPECT_TRUE(std::regex_match(Modules::nameRoomOnline, std::regex("Room[0-9]{1,3}")));
  EXPECT_EQ(Modules::bonusFirst + Modules::bonusWin + Modules::totalWin, 0);
  // The key came from the install identifier, and today was stamped.
  EXPECT_EQ(SaveLoadData::khoaBiMat, "a1b2c");
  EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "17;6;2024");
  EXPECT_EQ(SaveLoadData::LoadInt("SaveVersionCode", 0), Modules::versionCode);
}

// Every saved field set apart from its default and from every other field
// (negative numbers, empty list entries, commas and dots among them).
void SetEverySavedField() {
  int i = 0;
  for (const SavedValue& row : SavedValues::All()) {
    ++i;
    // Rows are numbered from 1 and odd ones are negative: an integer in row 3 becomes -103 and one
    // in row 4 becomes 104. The row number in each value exposes two fields that share a key.
    const int sign = i % 2 ? -1 : 1;
    switch (row.kind) {
      case SavedKind::kInt:
        *std::get<int*>(row.member) = sign * (100 + i);
        // The one value the load keeps in a range (a percentage).
        if (row.key == "SaveSensitivity") *std::get<int*>(row.member) = i % 101;
        break;
      // The semicolon is also the list separator, so this shows that a plain text is not cut at
      // it.
      case SavedKind::kText:
        *std::get<std::string*>(row.member) = "t" + std::to_string(i) + ",x.5;y";
        break;
      // The empty middle entry must keep its place, as in "a5;;003"; a split that skips empty
      // parts would lose it.
      case SavedKind::kList:
        *std::get<std::vector<std::string>*>(row.member) = {"a" + std::to_string(i), "", "003"};
        break;
      // Whole numbers, because the score is rounded when it is saved and a fraction would not come
      // back.
      case SavedKind::kScore:
        *std::get<float*>(row.member) = 98765.0f + static_cast<float>(i);
        break;
      // Points are stored in thousandths, so a half comes back exactly: 12.5 is written as 12500.
      case SavedKind::kPoint:
        *std::get<float*>(row.member) = static_cast<float>(sign) * (12.5f + static_cast<float>(i));
        break;
      // Three counters share one stored text, here "1;-2;" and the row number, so their order
      // counts.
      case SavedKind::kInts: {
        auto parts = std::get<std::array<int*, 3>>(row.member);
        *parts[0] = 1, *parts[1] = -2, *parts[2] = i;
        break;
      }
      // Plain letters and digits, because a name with a space fails its check and is replaced on
      // load.
      case SavedKind::kRaceName:
        *std::get<std::string*>(row.member) = "Runner" + std::to_string(i);
        break;
      case SavedKind::kLanguage:
        break;  // read back by the language rule (its own tests)
    }
  }
}

// The snapshot a fresh install loads, but for the drawn race names.
std::vector<std::string> DefaultSnapshot() {
  // Clears what earlier steps left in memory, so that the snapshot shows defaults and not their
  // values.
  ResetSavedRecord();
  return SavedValues::Snapshot();
}

bool IsRaceName(const std::string& line) {
  // The equals sign is part of the prefix because a snapshot line is the key, the sign and the
  // value.
  return line.starts_with("NetworkNamePlay=") || line.starts_with("NetworkNameRoom=");
}

// Every save routine's key and format meets the load routine's, so a value
// comes back as it was saved.
TEST_F(SaveLoad, EverySavedValueComesBack) {
  Launch();  // the device key is in force from here on, as in the game
  SetEverySavedField();
  // Taken before the save, so it records what was set and not what the save or the load made of
  // it.
  const std::vector<std::string> saved = SavedValues::Snapshot();
  SaveEverything();
  Launch();
  EXPECT_EQ(SavedValues::Snapshot(), saved);
  EXPECT_FALSE(Modules::newMissions);  // the same day
}

// A file written by an earlier build, kept as it was: every value loads.
TEST_F(SaveLoad, AStoreWrittenByAnEarlierBuildLoadsUnchanged) {
  const std::string fixture = std::string(MD_TEST_DATA_DIR) + "/saved";
  std::filesystem::copy_file(fixture + "/preferences.json", PrefsPath());
  // The key is taken from the install identifier, so this file has to travel with the preferences;
  // without it the values would fail their check and load as defaults. An identifier already in
  // the folder is overwritten.
  std::filesystem::copy_file(fixture + "/" + Device::kInstallIdFile,
                             dir.File(Device::kInstallIdFile),
                             std::filesystem::copy_options::overwrite_existing);
  // Comes after the copy, so that the device works with the copied identifier.
  UseDevice(dir.path);
  Launch();
  // The list keeps its empty entry, "001;;003", and the points appear in thousandths, so -12500
  // stands for -12.5.
  const std::vector<std::string> expected = {
      "SaveScore=98765", "SaveCoin=1234", "SaveKey=17", "SaveSkis=42", "SaveHeadStart=4",
      "SaveScoreBooster=6", "SaveBodyHero=007", "SaveSkisHero=003", "SaveLevelRocket=3",
      "SaveLevelPower=1", "SaveLevelMagnet=2", "SaveLevelXPoint=4", "SaveLevelCable=5",
      "SaveLevelSkis=6", "SaveHeroUnlock=001;007;004", "SaveSkisUnlock=001;;003",
      "SaveBonusFacebook=Yes", "SaveCheckLanguage=0", "SaveSetVolumeBG=0", "SaveSetVolumeAT=0",
      "SaveReducedEffect=2", "SaveSensitivity=85", "SaveCountryEnemy=0", "SaveCurvedWorld=0",
      "SaveRateGame=1", "SaveCheckInviteFB=2100", "SaveIndexTypeTerrain=3",
      "SaveIndexRunTerrain=9", "SavePointRunTerrain=-12500", "SavePointHeroTerrain=2250",
      "SaveCodeRunTerrain=001,3;002,5", "SaveGameGuide=NO", "SaveDataMissions=m;1;2",
      "SaveDataChallenge=c;3", "SaveDataMissionsOld=m;0", "SaveDataChallengeOld=c;0",
      "NetworkNamePlay=Runner7", "NetworkNameRoom=Room42", "SaveBonusWinFirst=1;2;13"};
  EXPECT_EQ(SavedValues::Snapshot(), expected);
  // The launch counter is not among the snapshot's lines, so it is read from the preferences
  // directly.
  EXPECT_EQ(prefs->GetInt("SaveTotalUseGame"), 7);
}

TEST_F(SaveLoad, StoredTextsHaveTheirDocumentedForms) {
  Launch();
  // Halves go to the even neighbour: 2.5 is stored as 2, and 3.5 below as 4.
  Modules::totalScore = 2.5f;
  Modules::SaveScore();
  EXPECT_EQ(prefs->GetString("SaveScore"), "2");
  Modules::totalScore = 3.5f;
  Modules::SaveScore();
  EXPECT_EQ(prefs->GetString("SaveScore"), "4");
  Modules::pointRunTerrain = -12.5f;
  Modules::SavePointRunTerrain();
  EXPECT_EQ(prefs->GetString("SavePointRunTerrain"), "-12500");
  // An empty list is stored as an empty text, with no separator.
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
  // The setting is stored as the code that the service gives for index 2, not as the number.
  Modules::indexLanguage = 2;
  Modules::SaveSettingValue();
  EXPECT_EQ(prefs->GetString("SaveSetLanguage"), "VN");
  // The "mh" key holds the copy used for the check, so finding it shows that the setting was saved
  // with its check on.
  for (const char* key :
       {"SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect", "SaveSkyEffect",
        "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld"})
    EXPECT_TRUE(prefs->HasKey(std::string(key) + "mh")) << key;
}

TEST_F(SaveLoad, StoredNumbersKeepTheirSignAndStrayTextReadsAsTheDefault) {
  Launch();
  // All of these are saved with valid copies, so they pass the check and the form of the text
  // alone decides what is loaded.
  SaveLoadData::SaveData("SavePointRunTerrain", "-12500", true);
  SaveLoadData::SaveData("SavePointHeroTerrain", "750", true);
  SaveLoadData::SaveData("SaveCoin", "-40", true);
  SaveLoadData::SaveData("SaveSkis", "12a", true);
  SaveLoadData::SaveData("SaveSensitivity", "99999999999", true);
  SaveLoadData::SaveData("SaveCheckLanguage", "abc", true);
  SaveLoadData::SaveData("SaveBonusWinFirst", "1;-2", true);
  Launch();
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.5f);
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 0.75f);
  EXPECT_EQ(Modules::totalCoin, -40);
  // "12a" is refused as a whole instead of being read as 12, so the default of 5 stands.
  EXPECT_EQ(Modules::totalSkis, 5);
  // The stored number does not fit an int, so it counts as unreadable and gives the default 60. It
  // is not clamped to 100 as a readable 250 would be.
  EXPECT_EQ(Modules::valueSensitivity, 60);
  EXPECT_EQ(Modules::autoCheckLang, 1);
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::bonusWin, -2);
  // "1;-2" has two of the three parts; those present are used and the missing one is 0.
  EXPECT_EQ(Modules::totalWin, 0);
}

TEST_F(SaveLoad, ASensitivityOutsideItsRangeLoadsClamped) {
  // A readable number outside 0 to 100 moves to the nearer end, 250 to 100 and -40 to 0, while
  // both ends and the values between stay as they are.
  for (auto [stored, loaded] : std::initializer_list<std::pair<const char*, int>>{
           {"250", 100}, {"-40", 0}, {"0", 0}, {"100", 100}, {"37", 37}}) {
    Launch();
    SaveLoadData::SaveData("SaveSensitivity", stored, true);
    Launch();
    EXPECT_EQ(Modules::valueSensitivity, loaded) << stored;
  }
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
  // 17 is the length of the text searched for, quotes, colon and space included, so exactly that
  // pair is replaced. The copy under "SaveCoinmh" keeps the old value.
  text.replace(at, 17, "\"SaveCoin\": \"99999\"");
  // The unnamed stream is destroyed at the end of the statement, which writes and closes the file
  // before Launch reads it.
  std::ofstream(PrefsPath()) << text;
  Launch();
  // The edited file is still valid JSON, so it loads normally and one value fails, not the whole
  // store.
  EXPECT_FALSE(prefs->Recovered());
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalSkis, 9);  // the others are untouched
}

// The store copied to another install: a different key, so every value fails.
TEST_F(SaveLoad, AnotherDevicesStoreGivesTheDefaults) {
  const std::vector<std::string> defaults = DefaultSnapshot();
  Launch();
  SetEverySavedField();
  SaveEverything();
  TempDir other;
  // The key is the first five characters of this identifier, "ffee0", and differs from the one the
  // values were saved under.
  std::ofstream(other.File(Device::kInstallIdFile)) << "ffee00112233445566778899aabbccdd\n";
  std::filesystem::copy_file(PrefsPath(), other.File(Preferences::kFileName));
  UseDevice(other.path);
  // The first install's values are still in memory; without this reset, a field the load left
  // alone would show them instead of its default.
  ResetSavedRecord();
  // Opens the copied file and loads from it step by step, in place of Launch. SetStore gets a
  // plain pointer, so prefs has to stay alive while the store is in use.
  prefs = std::make_unique<Preferences>(other.File(Preferences::kFileName));
  prefs->Load();
  SaveLoadData::SetStore(prefs.get());
  Modules::LoadDataSave();
  EXPECT_EQ(SaveLoadData::khoaBiMat, "ffee0");
  const std::vector<std::string> loaded = SavedValues::Snapshot();
  ASSERT_EQ(loaded.size(), defaults.size());
  for (size_t i = 0; i < loaded.size(); ++i)
    if (!IsRaceName(loaded[i])) {
      EXPECT_EQ(loaded[i], defaults[i]);
    }
  EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")));
}

TEST_F(SaveLoad, ARaceNameWithASpaceIsReplaced) {
  Launch();
  // The space is not in the cipher's table, so the enciphered copy loses it, the check fails on
  // load and a new name is drawn.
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

  // The stamp holds day, month and year but no hour, so this launch still counts as the same day.
  today.hour = 23;  // later the same day
  Launch();
  EXPECT_FALSE(Modules::newMissions);
  EXPECT_FALSE(Modules::newChallenge);
  EXPECT_EQ(Modules::coinMaxInvite, 1200);

  // The same day of another month or year is still a new day.
  for (LocalDateTime next :
       {LocalDateTime{2024, 6, 18}, LocalDateTime{2024, 7, 18}, LocalDateTime{2025, 7, 18}}) {
    // Each step changes one part of the stamp: first the day, then the month, then the year. A
    // comparison that left out any of the three would miss its step.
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
    // The new day was stamped by the launch before, so this one must not count as new, and the
    // allowance of 5000 must have been saved.
    Launch();
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_FALSE(Modules::newMissions);
  }
}

TEST_F(SaveLoad, AVersionChangeDropsTheTrackProgressButNotTheGroundHeight) {
  const std::vector<std::string> defaults = DefaultSnapshot();
  Launch();
  SetEverySavedField();
  const std::vector<std::string> saved = SavedValues::Snapshot();
  SaveEverything();
  // Overwrites the version stamped by the first launch, so the next one finds a store from another
  // version.
  SaveLoadData::SaveInt("SaveVersionCode", 1);
  Launch();
  const std::vector<std::string> loaded = SavedValues::Snapshot();
  ASSERT_EQ(loaded.size(), saved.size());
  size_t i = 0;
  for (const SavedValue& row : SavedValues::All()) {
    // The snapshot has no line for a row that is not read back, so i must not advance here, or
    // each later row would be compared with the wrong line.
    if (!row.readBack) continue;
    EXPECT_EQ(loaded[i], row.trackProgress ? defaults[i] : saved[i]);
    if (row.trackProgress) {
      // Dropping the progress removes the stored copy as well, not just the value in memory.
      EXPECT_FALSE(prefs->HasKey(std::string(row.key) + "mh")) << row.key;
    }
    ++i;
  }
  // Pins the two flags of this row. The loop above takes its expectation from the table and would
  // accept a changed flag.
  EXPECT_TRUE(SavedValues::Find("SavePointHeroTerrain")->readBack);
  EXPECT_FALSE(SavedValues::Find("SavePointHeroTerrain")->trackProgress);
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
  // Stores values that differ from the defaults, so a load that saved the settings too early would
  // be seen to overwrite them.
  Modules::SaveSettingValue();

  SaveServices::languageCode = [](int index) { return index == 4 ? std::string("RU") : "EN"; };
  SaveServices::noNameText = [](int index) { return "name-" + std::to_string(index); };
  int calls = 0;
  // Called during the load and saves all settings, so the load must have read the others by then;
  // otherwise their defaults would go to the store.
  SaveServices::chooseLanguage = [&] {
    ++calls;
    // The flag is cleared and saved on the first call, so at the next launch the language is not
    // taken again.
    if (Modules::autoCheckLang != 1) return;
    Modules::indexLanguage = 4;
    Modules::autoCheckLang = 0;
    Modules::SaveCheckLanguage();
    Modules::SaveSettingValue();
  };
  Launch();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Modules::indexLanguage, 4);
  // The placeholder name comes from the language just chosen, index 4, so it has to be looked up
  // after chooseLanguage has run.
  EXPECT_EQ(Modules::fbName, "name-4");
  // The first launch had the values in memory; this one shows that the settings saved during the
  // load were the right ones.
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
  // Loads directly and without a language service, so nothing picks an index and the load itself
  // has to turn -3 into 0.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::indexLanguage, 0);
}

TEST_F(SaveLoad, ASaveWithoutADeviceUsesTheBuiltInKey) {
  // With no device there is no install identifier to take a key from. Both launches then use the
  // same built-in key, so the coins saved after the first pass their check in the second.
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
