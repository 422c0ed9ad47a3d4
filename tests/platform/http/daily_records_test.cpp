// The daily records' rules, which the score server applies to what it serves
// and the game to what it receives or finds saved.
#include "platform/http/daily_records.h"

#include <gtest/gtest.h>

#include "platform/http/utf8_text.h"

namespace md {
namespace {

TEST(DailyRecords, RecordsAreAcceptedWholeOrRefusedWhole) {
  const struct {
    const char* record;
    bool valid;
  } missions[] = {
      {"20261225;m01;0;10;0;500", true},
      {"20261225;m01;3;1;4;999999999", true},
      {"20261225;m01;4;10;0;500", false},          // kind outside the four the game has
      {"20261225;m01;0;0;0;500", false},           // nothing to collect
      {"20261225;m01;0;10;5;500", false},          // reward kind above 4
      {"20261225;m01;0;1000000000;0;500", false},  // ten digits
      {"20261225;m01;0;-1;0;500", false},
      {"20261225;m01;0;10;0", false},        // five fields
      {"20261225;m01;0;10;0;500;1", false},  // seven fields
      {"20261225;;0;10;0;500", false},       // no id
      {"2026\n1225;m01;0;10;0;500", false},
      {"20261225;m01;0; 10;0;500", false},
  };
  for (const auto& c : missions) EXPECT_EQ(IsValidMissionRecord(c.record, 4), c.valid) << c.record;

  const struct {
    const char* record;
    bool valid;
  } challenges[] = {
      {"20261225;c01;METRO;0;300,800", true},
      {"20261225;c01;\xD0\x9C\xD0\x95\xD0\xA2\xD0\xA0\xD0\x9E;1;5,5", true},  // Cyrillic
      {"20261225;c01;;0;300,800", false},                                     // no word
      {"20261225;c01;ME\xFFTRO;0;300,800", false},                            // bad UTF-8
      {"20261225;c01;ME\xC3;0;300,800", false},                               // cut in a character
      {"20261225;c01;METRO;5;300,800", false},
      {"20261225;c01;METRO;0;800,300", false},  // low above high
      {"20261225;c01;METRO;0;300", false},
      {"20261225;c01;METRO;0;300,800,900", false},
      {"20261225;c01;METRO;0;,800", false},
      {"20261225;c01;METRO;0;300,800;x", false},
  };
  for (const auto& c : challenges) EXPECT_EQ(IsValidChallengeRecord(c.record), c.valid) << c.record;
}

TEST(DailyRecords, AWordsLettersAreItsCodePoints) {
  const struct {
    const char* word;
    std::vector<std::string> letters;
  } cases[] = {
      {"RUN", {"R", "U", "N"}},
      {"\xC3\x87"
       "AY",
       {"\xC3\x87", "A", "Y"}},                                        // a two-byte letter first
      {"\xE3\x83\xA9\xE3\x83\xB3", {"\xE3\x83\xA9", "\xE3\x83\xB3"}},  // kana
      {"\xF0\x9F\x9A\x86", {"\xF0\x9F\x9A\x86"}},                      // outside the BMP
      {"AB\xFF", {}},                                                  // not UTF-8: no letters
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCodePoints(c.word), c.letters) << c.word;
}

}  // namespace
}  // namespace md
