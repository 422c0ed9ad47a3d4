// The table of every value the shared record keeps in the save store: its
// key, the record's member, the text read when the key is missing (or fails
// its check), and how it is written. The named save routines, the load
// routine, the tests' resets and snapshots all walk this one table, so a new
// saved value is one row (and, when callers need one, a one-line routine).
//
// Key names and stored texts are a file format: saves written by earlier
// builds must keep loading to the same values, so rows never change their key
// or kind; new rows are added.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace md {

enum class SavedKind {
  kInt,       // decimal, a leading "-" for negatives
  kText,      // as it stands
  kList,      // the texts joined with ';'
  kScore,     // rounded to a whole number, an exact half to the even neighbour
  kPoint,     // a track position in thousandths, rounded
  kInts,      // three integers joined with ';'
  kRaceName,  // spaces dropped; an empty name becomes the missing text plus a number below 1000
  kLanguage,  // the language's short code; read back by the language rule, not by the load
};

// The settings are saved together, all eight at once.
enum class SavedGroup { kNone, kSettings };

using SavedMember =
    std::variant<int*, float*, std::string*, std::vector<std::string>*, std::array<int*, 3>>;

struct SavedValue {
  std::string_view key;
  SavedMember member;
  std::string_view missing;  // read when the key is absent or fails its check
  SavedKind kind;
  SavedGroup group = SavedGroup::kNone;
  bool readBack = true;  // false: written for other readers, never loaded
  // Track progress belongs to one version of the track (see LoadDataSave).
  bool trackProgress = false;
};

struct SavedValues {
  SavedValues() = delete;

  // Every row, in the order the load routine reads them.
  static std::span<const SavedValue> All();
  // The row for `key`; null when there is none.
  static const SavedValue* Find(std::string_view key);

  // The member's value as it is stored.
  static std::string Text(const SavedValue& row);
  // Sets the member from its stored text ("" reads as the missing text).
  static void Apply(const SavedValue& row, const std::string& text);

  // Writes one row, every row of a group, or every row.
  static void Save(std::string_view key);
  static void SaveGroup(SavedGroup group);
  static void SaveAll();
  // Reads one row from the store into its member.
  static void Load(const SavedValue& row);
  // Puts every member back to its missing value, as a fresh install loads it.
  static void ResetAll();
  // Every row that is read back, as key=text lines: equal snapshots, equal saved state.
  static std::vector<std::string> Snapshot();
};

}  // namespace md
