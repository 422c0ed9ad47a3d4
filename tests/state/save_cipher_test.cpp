/*
 * Checks the saved-value cipher from the bottom up: the character table, the stretching of the
 * key, round trips, one pinned result, and then the store that relies on them. With its check on,
 * a save writes the clear text under its key and an enciphered copy under the same key with "mh"
 * added. A load gives the value back when the two agree under the key in force, and an empty
 * string otherwise. That key is the static khoaBiMat, so the store tests set it before they save.
 * The last test covers the rounding of scores to text.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/support/save_fixture.h"
#include "state/save_load_data.h"
#include "state/score_rounding.h"

namespace md::test {
namespace {

TEST(SaveTable, HoldsExactlyTheSixtySevenCharacters) {
  // A set drops duplicates, so a size of 67 means 67 different characters: 52 letters, 10 digits
  // and 5 marks.
  std::set<char> seen(SaveLoadData::kTable.begin(), SaveLoadData::kTable.end());
  EXPECT_EQ(seen.size(), 67u);
  std::string expected = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789;,.-/";
  EXPECT_EQ(seen, std::set<char>(expected.begin(), expected.end()));
  // Ties the two lookups together: entry i of banKyTu is a single character, and IndexOf leads
  // from it back to i.
  for (int i = 0; i < SaveLoadData::N; ++i) {
    EXPECT_EQ(SaveLoadData::banKyTu[static_cast<size_t>(i)].size(), 1u);
    EXPECT_EQ(SaveLoadData::IndexOf(SaveLoadData::banKyTu[static_cast<size_t>(i)][0]), i);
  }
  // The loop goes byte by byte, so the accented letter is tried as its separate bytes, none of
  // which is in the table.
  for (char c : std::string(" _\t\"'é\xff")) EXPECT_EQ(SaveLoadData::IndexOf(c), -1);
}

TEST(SaveCipher, KeyPositionsStretchTheKeyAndSkipForeignCharacters) {
  auto at = [](char c) { return SaveLoadData::IndexOf(c); };
  // A key shorter than the text repeats, xy becoming xyxyx for five characters, and a longer one
  // is cut to the text's length.
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcde", "xy"),
            (std::vector<int>{at('x'), at('y'), at('x'), at('y'), at('x')}));
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("ab", "wxyz"), (std::vector<int>{at('w'), at('x')}));
  // The key is stretched to four characters before the space is skipped, so the positions close up
  // and the last one stays at 0.
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcd", "x y"),
            (std::vector<int>{at('x'), at('y'), at('x'), 0}));  // "x yx": the space is skipped
  // An empty key gives position 0 throughout instead of failing, which is why the round trips
  // below can include it.
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abc", ""), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(SaveLoadData::ViTriPhanTuKhoa("", "key").empty());
}

// Table characters survive any key; a foreign character in the text is
// dropped from the enciphered copy.
TEST(SaveCipher, RoundTrips) {
  const std::string mission = std::string(200, 'a') + ";1,2,3;-4.5/" + std::string(90, 'Z');
  const char* const texts[] = {"",         "0",           "7",   "12345",   "-12500",
                               "1;1;2000", "001;002;003", "YES", "Play123", "a.b,c-d/e;f"};
  const char* const keys[] = {
      "tzqbe4",         "a1b2c", "q", "", "ThisKeyIsLongerThanMostValues0123456789",
      "ab cd_\xc3\xa9", "//////"};
  for (const char* key : keys) {
    for (std::string text : texts) {
      SCOPED_TRACE(std::string("key \"") + key + "\" text \"" + text + "\"");
      std::string enciphered = SaveLoadData::MaHoaVigenere(text, key);
      // These texts hold nothing but table characters, so none is dropped and the length stays the
      // same.
      EXPECT_EQ(enciphered.size(), text.size());
      for (char c : enciphered) EXPECT_GE(SaveLoadData::IndexOf(c), 0);
      EXPECT_EQ(SaveLoadData::GiaiMaVigenere(enciphered, key), text);
    }
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(mission, key), key),
              mission);
  }
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("", "tzqbe4"), "");
  EXPECT_NE(SaveLoadData::MaHoaVigenere("12345", "tzqbe"), "12345");
  std::string withSpace = SaveLoadData::MaHoaVigenere("Play 12", "tzqbe");
  // Seven characters become six because the space is dropped, so deciphering cannot give the text
  // back. That is what makes such a value fail its check in the store.
  EXPECT_EQ(withSpace.size(), 6u);
  EXPECT_NE(SaveLoadData::GiaiMaVigenere(withSpace, "tzqbe"), "Play 12");
}

// Stored files must stay readable by later builds: this pins the table's
// order and the arithmetic.
TEST(SaveCipher, EnciphersAsEarlierBuildsDid) {
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("SaveCoin-123;4,5./", "tzqbe"), "9sSqfww3ERSeWMt38G");
}

using SaveStore = SaveFixture;

TEST_F(SaveStore, ReadsBackOnlyValuesThatPassTheirCheck) {
  SaveLoadData::khoaBiMat = "k3y9z";
  SaveLoadData::SaveData("SaveCoin", "250", true);
  SaveLoadData::SaveData("Empty", "", true);
  SaveLoadData::SaveData("NetworkNamePlay", "Play 12", true);
  SaveLoadData::SaveData("Accented", "Jos\xc3\xa9", true);
  SaveLoadData::SaveData("Plain", "x", false);
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "250");
  EXPECT_EQ(SaveLoadData::LoadData("Empty", true), "");
  // The clear text was stored with its space but the copy was not, so the two disagree and the
  // value reads as empty. The accented name fails in the same way.
  EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("Accented", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("Plain", false), "x");
  EXPECT_EQ(SaveLoadData::LoadData("Plain", true), "");  // no copy, no pass
  EXPECT_EQ(SaveLoadData::LoadData("Missing", true), "");

  // Each save is on disk at once.
  Reopen();
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "250");
  prefs->SetString("SaveCoin", "999999");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
  // The right clear text is put back first, so that the changed key alone makes the next read
  // fail.
  prefs->SetString("SaveCoin", "250");
  SaveLoadData::khoaBiMat = "other";
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");

  // Both the value and its "mh" copy have to go, and the reopened store shows that the removal
  // reached the disk.
  SaveLoadData::DeleteVar("SaveCoin");
  Reopen();
  EXPECT_FALSE(prefs->HasKey("SaveCoin"));
  EXPECT_FALSE(prefs->HasKey("SaveCoinmh"));
  SaveLoadData::DeleteAllVar();
  Reopen();
  EXPECT_EQ(prefs->Size(), 0u);
}

TEST(SaveStoreWithoutPreferences, DoesNothingAndReadsMissing) {
  SetLogLevel(LogLevel::kError);
  // With no store set, a save is ignored, a text reads as empty and LoadInt hands back the
  // caller's default.
  SaveLoadData::SetStore(nullptr);
  SaveLoadData::SaveData("SaveCoin", "1", true);
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
  EXPECT_EQ(SaveLoadData::LoadInt("SaveTotalUseGame", 4), 4);
}

TEST(ScoreRounding, HalvesGoToTheEvenNeighbour) {
  // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 is past the
  // half and gives 3. A -0.5 must read "0", without a minus sign.
  const std::pair<double, const char*> cases[] = {
      {2.5, "2"},    {3.5, "4"},         {0.5, "0"},  {1.5, "2"},   {100, "100"}, {2.4999, "2"},
      {2.5001, "3"}, {12345.5, "12346"}, {-0.5, "0"}, {-1.5, "-2"}, {-2.6, "-3"}, {7.0, "7"},
  };
  for (auto [score, text] : cases) EXPECT_EQ(ScoreText(score), text) << score;
}

}  // namespace
}  // namespace md::test
