/*
 * Reads and writes start at StoreOrLog and end early when no store is set. A write changes the
 * store first and then calls Flush, which either flushes at once or, inside a FlushOnce scope,
 * only notes that a flush is owed. SaveData enciphers and LoadData deciphers with key positions
 * from ViTriPhanTuKhoa, so both need the same khoaBiMat for a value to pass its check.
 */
#include "state/save_load_data.h"

#include "platform/engine/log.h"
#include "platform/prefs/preferences.h"

namespace md {
namespace {

std::array<std::string, SaveLoadData::N> BuildTable() {
  std::array<std::string, SaveLoadData::N> table;
  for (int i = 0; i < SaveLoadData::N; ++i)
    table[static_cast<size_t>(i)] = std::string(1, SaveLoadData::kTable[static_cast<size_t>(i)]);
  return table;
}

Preferences* StoreOrLog() {
  Preferences* store = SaveLoadData::Store();
  if (!store)
    LogOnce(LogLevel::kError, "save-store-missing",
            "save store: no preferences store was set; nothing is saved or loaded");
  return store;
}

}  // namespace

void SaveLoadData::Flush(Preferences& store) {
  if (holdDepth_ > 0) {
    heldFlush_ = true;
    return;
  }
  ++flushCount_;
  store.Flush();
}

SaveLoadData::FlushOnce::~FlushOnce() {
  // Only the outermost scope passes this test, and only if a write asked for a flush. The depth is
  // 0 again by then, so the Flush below is not held a second time.
  if (--holdDepth_ > 0 || !heldFlush_) return;
  heldFlush_ = false;
  if (Preferences* store = Store()) Flush(*store);
}

const std::array<std::string, SaveLoadData::N> SaveLoadData::banKyTu = BuildTable();
// Filled during static initialisation, so a static initialiser in another source file must not
// rely on the cipher.
const std::array<signed char, 256> SaveLoadData::kIndex = SaveLoadData::BuildIndex();

std::array<signed char, 256> SaveLoadData::BuildIndex() {
  // A lookup table gives the same first match as scanning the table, since
  // its characters are distinct, in constant time per character.
  std::array<signed char, 256> index;
  index.fill(-1);
  for (int i = 0; i < N; ++i)
    index[static_cast<unsigned char>(kTable[static_cast<size_t>(i)])] = static_cast<signed char>(i);
  return index;
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
  const size_t length = chuoi.size();
  std::vector<int> positions(length, 0);
  // An empty key has nothing to stretch; every position stays 0.
  if (khoa.empty()) return positions;
  size_t c = 0;
  for (size_t i = 0; i < length; ++i) {
    // The key index moves on with i even when a character is skipped, while c moves only on a hit.
    // For the key "Q p" and four characters, Q gives 0, the space is skipped, p gives 1 and Q
    // gives 0, so the result is 0, 1, 0 and a trailing 0.
    int j = IndexOf(khoa[i % khoa.size()]);  // the key repeated, then cut to length
    if (j >= 0) positions[c++] = j;
  }
  return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
  const std::vector<int> p = ViTriPhanTuKhoa(banro, khoa);
  std::string result;
  result.reserve(banro.size());
  for (size_t i = 0; i < banro.size(); ++i) {
    int j = IndexOf(banro[i]);
    // The shift wraps at the table's end: "p" (1) under key position 66 gives 67 % 67 = 0, which
    // is "Q".
    if (j >= 0) result += kTable[static_cast<size_t>((p[i] + j) % N)];
  }
  return result;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
  const std::vector<int> p = ViTriPhanTuKhoa(banma, khoa);
  std::string result;
  result.reserve(banma.size());
  for (size_t i = 0; i < banma.size(); ++i) {
    int j = IndexOf(banma[i]);
    if (j < 0) continue;
    // Undoes that shift: 0 - 66 is -66, and adding N gives 1, "p" again. Both operands lie in
    // 0…66, so one correction is enough.
    int k = j - p[i];
    if (k < 0) k += N;
    result += kTable[static_cast<size_t>(k)];
  }
  return result;
}

void SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
  Preferences* store = StoreOrLog();
  if (!store) return;
  store->SetString(varName, data);
  if (MaHoa) store->SetString(std::string(varName) + "mh", MaHoaVigenere(data, khoaBiMat));
  Flush(*store);
}

std::string SaveLoadData::LoadData(std::string_view varName, bool MaHoa) {
  Preferences* store = StoreOrLog();
  if (!store) return {};
  std::string clear = store->GetString(varName, "");
  if (!MaHoa) return clear;
  std::string enciphered = store->GetString(std::string(varName) + "mh", "");
  // A value saved as an empty text reads the same as a missing one.
  if (clear.empty() || enciphered.empty()) return {};
  return GiaiMaVigenere(enciphered, khoaBiMat) == clear ? clear : std::string();
}

void SaveLoadData::DeleteVar(std::string_view varName) {
  Preferences* store = StoreOrLog();
  if (!store) return;
  store->DeleteKey(varName);
  store->DeleteKey(std::string(varName) + "mh");
  Flush(*store);
}

void SaveLoadData::DeleteAllVar() {
  Preferences* store = StoreOrLog();
  if (!store) return;
  store->DeleteAll();
  Flush(*store);
}

int SaveLoadData::LoadInt(std::string_view varName, int defaultValue) {
  Preferences* store = StoreOrLog();
  return store ? store->GetInt(varName, defaultValue) : defaultValue;
}

void SaveLoadData::SaveInt(std::string_view varName, int value) {
  Preferences* store = StoreOrLog();
  if (!store) return;
  store->SetInt(varName, value);
  Flush(*store);
}

}  // namespace md
