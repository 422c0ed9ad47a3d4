#include "platform/net/race_names.h"

#include <gtest/gtest.h>

namespace md::net {
namespace {

TEST(RaceNames, PlayerNamesAreCleanedBeforeTheyAreSent) {
  struct Case {
    const char* typed;
    const char* clean;
  };
  const Case cases[] = {
      {"Ann", "Ann"},
      {"  Ann  ", "Ann"},
      {"An;n", "Ann"},  // ";" would split the name list
      {"A\tn\nn\x7F", "Ann"},
      {"\xC2\x85"
       "Ann",
       "Ann"},                 // a C1 control character
      {"Ann\xFF\xFE", "Ann"},  // bytes that are no UTF-8
      {"\xC0\xAF"
       "Ann",
       "Ann"},  // an overlong form
      {"Nguy\xE1\xBB\x85n", "Nguy\xE1\xBB\x85n"},
      {"   ", ""},
      {";;;", ""},
      {"", ""},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
      // 20 code points of two bytes each survive whole; the 21st goes.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      // Cut at 20, then the blank before the cut is trimmed too.
      {"abcdefghijklmnopqrs tuv", "abcdefghijklmnopqrs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanPlayerName(c.typed), c.clean) << c.typed;
    EXPECT_EQ(IsCleanPlayerName(c.typed), std::string(c.typed) == c.clean && *c.clean != 0)
        << c.typed;
  }
}

TEST(RaceNames, RoomNamesAreKeptAsTypedWithinTheirLimits) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"R1", true},
      {"  R1  ", true},  // created as typed, blanks included
      {"a;b", true},
      {std::string(32, 'r'), true},
      {std::string(33, 'r'), false},
      {"", false},
      {"   ", false},
      {"R\x01", false},
      {"R\xFF", false},
      {"\xE6\x97\xA5\xE6\x9C\xAC", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidRoomName(c.name), c.valid) << c.name;
  EXPECT_EQ(CodePointCount("\xE6\x97\xA5"
                           "a"),
            2u);
  EXPECT_EQ(CodePointCount("\xE6\x97"), std::string_view::npos);
}

}  // namespace
}  // namespace md::net
