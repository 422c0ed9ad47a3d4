// The enciphered key-value store over the preferences store. Every value is
// written twice, in the clear under its key and enciphered under the key plus
// "mh"; a read returns the clear value only when the enciphered copy deciphers
// to exactly it, so a hand-edited or transplanted value reads as missing and
// its caller falls back to the default.
//
// The cipher is a Vigenère-style shift over a table of 67 characters (the
// Latin letters, the digits and ";,.-/"). A character outside the table is
// dropped from the enciphered copy, so a value holding one (a space, an
// accented letter) never passes its check.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "state/save_settings.h"

namespace md {

class Preferences;

struct SaveLoadData {
  SaveLoadData() = delete;

  static constexpr int N = 67;
  // The table's order is this program's own; stored data can be read back
  // only by a build with the same order, so it never changes.
  static constexpr std::string_view kTable =
      "Qp;,y6fE9xLNw8zAUd-j/DM0SCKaouRVg43ZBqlW2sOXIYHFe15t7cvTbGrPJkhmni.";
  static_assert(kTable.size() == N);
  static const std::array<std::string, N> banKyTu;

  // The cipher key: the build's default until the load routine replaces it
  // with the start of the device's identifier. Never logged.
  static inline std::string khoaBiMat = kDefaultSaveKey;

  // The preferences store the values live in (set at start-up). Without one,
  // saves do nothing and loads read as missing.
  static void SetStore(Preferences* store) { store_ = store; }
  static Preferences* Store() { return store_; }

  // Table index of `c`, or -1.
  static int IndexOf(char c) { return kIndex[static_cast<unsigned char>(c)]; }

  // The key positions for a text of `chuoi`'s length: the key stretched (or
  // cut) to that length, each character's table index in turn, characters
  // outside the table skipped (the array then ends in zeros). An empty key
  // gives all zeros.
  static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
  static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
  static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);

  // Stores `data` (and, when `MaHoa`, its enciphered copy) and flushes.
  static void SaveData(std::string_view varName, std::string_view data, bool MaHoa);
  // The clear value when it passes its check (or `MaHoa` is false), else "".
  static std::string LoadData(std::string_view varName, bool MaHoa);
  // Removes the value and its copy, then flushes.
  static void DeleteVar(std::string_view varName);
  // Removes every key of the preferences store, then flushes.
  static void DeleteAllVar();

  // Plain integers, for the counters that need no protection; each write flushes.
  static int LoadInt(std::string_view varName, int defaultValue);
  static void SaveInt(std::string_view varName, int value);

  // While one lives, the writes above change the store but hold its flush,
  // and the outermost scope flushes once when it ends: values that belong
  // together (a purchase's coins and its item, a stored moment's six parts)
  // reach the disk in one file, so a quit between two of them cannot tear
  // them apart. A scope in which nothing was written flushes nothing.
  class FlushOnce {
   public:
    FlushOnce() { ++holdDepth_; }
    ~FlushOnce();
    FlushOnce(const FlushOnce&) = delete;
    FlushOnce& operator=(const FlushOnce&) = delete;
  };
  // Flushes asked of the preferences store since the start (for tests that
  // prove a purchase is one save and a refusal none).
  static int FlushCount() { return flushCount_; }

 private:
  static std::array<signed char, 256> BuildIndex();
  static const std::array<signed char, 256> kIndex;
  static inline Preferences* store_ = nullptr;
  static void Flush(Preferences& store);
  static inline int holdDepth_ = 0;
  static inline bool heldFlush_ = false;
  static inline int flushCount_ = 0;
};

}  // namespace md
