/*
 * Ties each saved key to the Modules field it belongs to, so saving, loading and resetting all
 * work from one table. A save takes a row, turns its field into a string with Text and hands that
 * to SaveLoadData; a load fetches the string and gives it to Apply, which parses it into the field
 * or uses the row's `missing` text. Text and Apply both branch on the row's kind, so a change to
 * one format has to be made in both. Language rows are the exception: they are written here, but
 * Apply leaves them untouched.
 */
#include "state/saved_values.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/engine.h"
#include "platform/engine/split_text.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"
#include "state/score_rounding.h"

namespace md {
namespace {

using M = Modules;
constexpr SavedGroup kSettings = SavedGroup::kSettings;
constexpr SavedGroup kNone = SavedGroup::kNone;

// One row a saved value, in the order the load reads them: the totals, the
// collection and the settings, then the track progress, the tutorial, the
// missions, the race names and the race results.
const SavedValue kRows[] = {
    {"SaveScore", &M::totalScore, "100", SavedKind::kScore},
    {"SaveCoin", &M::totalCoin, "0", SavedKind::kInt},
    {"SaveKey", &M::totalKey, "0", SavedKind::kInt},
    {"SaveSkis", &M::totalSkis, "5", SavedKind::kInt},
    {"SaveHeadStart", &M::totalHeadStart, "3", SavedKind::kInt},
    {"SaveScoreBooster", &M::totalScoreBooster, "0", SavedKind::kInt},
    {"SaveBodyHero", &M::codeHeroUse, "001", SavedKind::kText},
    {"SaveSkisHero", &M::codeSkisUse, "001", SavedKind::kText},
    {"SaveLevelRocket", &M::levelUpgradeRocket, "0", SavedKind::kInt},
    {"SaveLevelPower", &M::levelUpgradePower, "0", SavedKind::kInt},
    {"SaveLevelMagnet", &M::levelUpgradeMagnet, "0", SavedKind::kInt},
    {"SaveLevelXPoint", &M::levelUpgradeXPoint, "0", SavedKind::kInt},
    {"SaveLevelCable", &M::levelUpgradeCable, "0", SavedKind::kInt},
    {"SaveLevelSkis", &M::levelUpgradeSkis, "0", SavedKind::kInt},
    {"SaveHeroUnlock", &M::listHeroUnlock, "001", SavedKind::kList},
    {"SaveSkisUnlock", &M::listSkisUnlock, "001", SavedKind::kList},
    {"SaveBonusFacebook", &M::bonusFacebook, "No", SavedKind::kText},
    {"SaveCheckLanguage", &M::autoCheckLang, "1", SavedKind::kInt},
    // The language is read back by the language rule, once the rest is loaded.
    {"SaveSetLanguage", &M::indexLanguage, "EN", SavedKind::kLanguage, kSettings, false},
    {"SaveSetVolumeBG", &M::volumeBackground, "1", SavedKind::kInt, kSettings},
    {"SaveSetVolumeAT", &M::volumeAction, "1", SavedKind::kInt, kSettings},
    {"SaveReducedEffect", &M::reducedEffect, "0", SavedKind::kInt, kSettings},
    // Written with the settings but never read back.
    {"SaveSkyEffect", &M::skyEffect, "0", SavedKind::kInt, kSettings, false},
    {"SaveSensitivity", &M::valueSensitivity, "60", SavedKind::kInt, kSettings},
    {"SaveCountryEnemy", &M::countryEnemy, "1", SavedKind::kInt, kSettings},
    {"SaveCurvedWorld", &M::curvedWorld, "1", SavedKind::kInt, kSettings},
    {"SaveRateGame", &M::clickRate, "0", SavedKind::kInt},
    {"SaveCheckInviteFB", &M::coinMaxInvite, "5000", SavedKind::kInt},
    {"SaveIndexTypeTerrain", &M::indexTypeTerrain, "0", SavedKind::kInt, kNone, true, true},
    {"SaveIndexRunTerrain", &M::indexRunTerrain, "0", SavedKind::kInt, kNone, true, true},
    {"SavePointRunTerrain", &M::pointRunTerrain, "0", SavedKind::kPoint, kNone, true, true},
    // The runner's ground height holds for any version of the track.
    {"SavePointHeroTerrain", &M::pointHeroTerrain, "0", SavedKind::kPoint},
    {"SaveCodeRunTerrain", &M::listCodeTerrain, "", SavedKind::kText, kNone, true, true},
    {"SaveGameGuide", &M::gameGuide, "YES", SavedKind::kText},
    {"SaveDataMissions", &M::dataMissionsUse, "", SavedKind::kText},
    {"SaveDataChallenge", &M::dataChallengeUse, "", SavedKind::kText},
    {"SaveDataMissionsOld", &M::dataMissionsOld, "", SavedKind::kText},
    {"SaveDataChallengeOld", &M::dataChallengeOld, "", SavedKind::kText},
    {"NetworkNamePlay", &M::namePlayOnline, "Play", SavedKind::kRaceName},
    {"NetworkNameRoom", &M::nameRoomOnline, "Room", SavedKind::kRaceName},
    {"SaveBonusWinFirst", std::array<int*, 3>{&M::bonusFirst, &M::bonusWin, &M::totalWin}, "0;0;0",
     SavedKind::kInts},
};

// Separators stand only between items: 001 and 002 give "001;002". An empty list gives an empty
// text, which loads back as the row's default, not as an empty list.
std::string Join(const std::vector<std::string>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ';';
    out += list[i];
  }
  return out;
}

// Each part is copied into its own string, so the result does not depend on how long `text` lives.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  for (std::string_view part : SplitText(text, ';')) parts.emplace_back(part);
  return parts;
}

int RandomUpTo1000() {
  if (Modules::engine) return Modules::engine->GetRandom().Range(0, 1000);
  // Only tools load the save store without an engine; they still get a name.
  static Random fallback(1);
  return fallback.Range(0, 1000);
}

// Returns the live Modules field, so assigning to the result changes the game's state. std::get
// throws when the row holds another pointer type, so a row whose kind and member disagree fails
// when it is first saved or applied.
template <typename T>
T& Member(const SavedValue& row) {
  return *std::get<T*>(row.member);
}

}  // namespace

// The span views a static table, so references and pointers to its rows stay valid while the game
// runs.
std::span<const SavedValue> SavedValues::All() {
  return kRows;
}

// Matches the whole key, case included, and gives null for a key without a row.
const SavedValue* SavedValues::Find(std::string_view key) {
  for (const SavedValue& row : kRows)
    if (row.key == key) return &row;
  return nullptr;
}

std::string SavedValues::Text(const SavedValue& row) {
  switch (row.kind) {
    case SavedKind::kInt:
      return std::to_string(Member<int>(row));
    case SavedKind::kText:
    case SavedKind::kRaceName:
      return Member<std::string>(row);
    case SavedKind::kList:
      return Join(Member<std::vector<std::string>>(row));
    case SavedKind::kScore:
      return ScoreText(Member<float>(row));
    case SavedKind::kPoint:
      // Keeps three decimals: 12.3456 is stored as "12346" and comes back as 12.346.
      return SaveFormat::PointText(Member<float>(row));
    // Three counters share one row and therefore one check. With bonusFirst 1, bonusWin 0 and
    // totalWin 4 the text is "1;0;4"; the order must match the one Apply reads.
    case SavedKind::kInts: {
      const auto& parts = std::get<std::array<int*, 3>>(row.member);
      return std::to_string(*parts[0]) + ";" + std::to_string(*parts[1]) + ";" +
             std::to_string(*parts[2]);
    }
    case SavedKind::kLanguage:
      return SaveServices::languageCode ? SaveServices::languageCode(Member<int>(row))
                                        : std::string(row.missing);
  }
  return {};
}

void SavedValues::Apply(const SavedValue& row, const std::string& stored) {
  // Race names are handled first because their default is not a fixed text: with nothing stored
  // and a draw of 427, the room becomes "Room427". A name made only of spaces counts as empty too.
  // The drawn name is not saved here, so a later load draws again unless something has saved it.
  if (row.kind == SavedKind::kRaceName) {
    std::string name = stored;
    std::erase(name, ' ');
    Member<std::string>(row) =
        name.empty() ? std::string(row.missing) + std::to_string(RandomUpTo1000()) : name;
    return;
  }
  // From here on an empty text means missing, and the row's default goes through the same parsing
  // as a stored value.
  const std::string_view text = stored.empty() ? row.missing : std::string_view(stored);
  switch (row.kind) {
    case SavedKind::kInt:
      // Damaged text falls back to the row's default: "6x" for SaveSensitivity gives 60. The inner
      // 0 counts only if the default itself is not a number.
      Member<int>(row) = SaveFormat::IntFromText(text, SaveFormat::IntFromText(row.missing, 0));
      break;
    case SavedKind::kText:
      Member<std::string>(row) = std::string(text);
      break;
    case SavedKind::kList:
      Member<std::vector<std::string>>(row) = Split(text);
      break;
    case SavedKind::kScore: {
      int64_t whole = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
      // The whole text must be a number. "12.5" stops at the dot with 12 in `whole`, so the
      // default is parsed over it and the score becomes 100.
      if (ec != std::errc() || end != text.data() + text.size())
        std::from_chars(row.missing.data(), row.missing.data() + row.missing.size(), whole);
      // A float holds whole numbers exactly only up to 2^24, so 16777217 would load as 16777216.
      Member<float>(row) = static_cast<float>(whole);
      break;
    }
    case SavedKind::kPoint:
      // Damaged text gives 0 here, whatever the row's default says.
      Member<float>(row) = SaveFormat::PointFromText(std::string(text));
      break;
    case SavedKind::kInts: {
      std::vector<std::string> parts = Split(text);
      // The resize also cuts a longer value, so the loop below always has exactly three parts.
      parts.resize(3);  // a short value reads its missing parts as 0
      const auto& members = std::get<std::array<int*, 3>>(row.member);
      for (size_t i = 0; i < 3; ++i) *members[i] = SaveFormat::IntFromText(parts[i], 0);
      break;
    }
    case SavedKind::kLanguage:
    case SavedKind::kRaceName:
      break;  // the language rule reads the code; names are handled above
  }
}

// A key without a row writes nothing and reports nothing, so a save routine must pass the table's
// spelling: SaveListHeroUnlock passes "SaveHeroUnlock".
void SavedValues::Save(std::string_view key) {
  if (const SavedValue* row = Find(key)) SaveLoadData::SaveData(row->key, Text(*row), true);
}

// Each row asks for its own flush; a caller that needs the group written as one holds a FlushOnce,
// as SaveSettingValue does.
void SavedValues::SaveGroup(SavedGroup group) {
  for (const SavedValue& row : kRows)
    if (row.group == group) SaveLoadData::SaveData(row.key, Text(row), true);
}

// Covers the rows that are not read back as well, and flushes for each row unless a scope holds
// it.
void SavedValues::SaveAll() {
  for (const SavedValue& row : kRows) SaveLoadData::SaveData(row.key, Text(row), true);
}

// A value that fails its check arrives as an empty text and so ends as the default.
void SavedValues::Load(const SavedValue& row) {
  Apply(row, SaveLoadData::LoadData(row.key, true));
}

// Changes the fields in memory only; the store keeps its values until something saves. The empty
// text sends the remaining kinds down Apply's path for a missing value.
void SavedValues::ResetAll() {
  for (const SavedValue& row : kRows) {
    if (row.kind == SavedKind::kRaceName)
      Member<std::string>(row).clear();  // a new name is drawn only when one is loaded
    else if (row.kind == SavedKind::kLanguage)
      Member<int>(row) = 0;
    else
      Apply(row, {});
  }
}

// Lines follow the table's order and show a value as it would be stored, such as "SaveCoin=250"
// for 250 coins.
std::vector<std::string> SavedValues::Snapshot() {
  std::vector<std::string> lines;
  for (const SavedValue& row : kRows)
    if (row.readBack) lines.push_back(std::string(row.key) + "=" + Text(row));
  return lines;
}

}  // namespace md
