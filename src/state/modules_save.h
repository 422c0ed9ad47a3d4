// The save and load routines of the shared record: one save routine per
// saved value (or group), each writing its field(s) with SaveLoadData and
// flushing at once, and LoadDataSave, which reads everything back at start-up
// and applies the defaults.
//
// The routines themselves are static members of Modules (modules.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace md {

class Device;

// What the load routine needs from outside the save store, set at start-up.
struct SaveServices {
  SaveServices() = delete;
  // Install identifier (the cipher key is its first five characters) and the
  // local date. Null: the build's default key and the system clock.
  static inline Device* device = nullptr;
  // The text table's language choice rule, run at step 3 of the load routine.
  // Null: the language stays as it is (index 0 on a fresh start).
  static inline std::function<void()> chooseLanguage;
  // The short code of language `index` ("EN"), saved as "SaveSetLanguage".
  // Null: "EN".
  static inline std::function<std::string(int index)> languageCode;
  // The "no name" text of language `index`, given to a player who has none.
  // Null: "No name".
  static inline std::function<std::string(int index)> noNameText;

  static void Reset() {
    device = nullptr;
    chooseLanguage = nullptr;
    languageCode = nullptr;
    noNameText = nullptr;
  }
};

// Totals as the run report shows them (right after loading, and at exit).
struct SavedTotals {
  int totalCoin = 0, totalKey = 0, totalSkis = 0, totalHeadStart = 0, totalScoreBooster = 0;
  float totalScore = 0;
};

// How saved values are written and read back, shared by the save routines
// of the record and the report.
struct SaveFormat {
  SaveFormat() = delete;

  static SavedTotals CaptureTotals();

  // A stored integer: optional "-" and decimal digits, the whole text;
  // `fallback` for anything else (empty, out of range, stray characters).
  static int IntFromText(std::string_view text, int fallback);

  // A track position as stored: thousandths, rounded, "-" for negatives.
  static std::string PointText(float value);
  // Back from that text (a leading "-" negates; anything else reads as 0).
  static float PointFromText(const std::string& text);
};

}  // namespace md
