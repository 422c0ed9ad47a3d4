/*
 * Checks the text helpers behind the score server by direct calls, with no server or database.
 * Form parsing splits and decodes a request body, the limit and row text rules turn field values
 * into something a board can use, and the hash is compared with published vectors. The cases are
 * mostly tables of input and expected output.
 */
#include <gtest/gtest.h>

#include "server/scores/form.h"
#include "server/scores/score_service.h"
#include "server/scores/secret_hash.h"
#include "platform/http/utf8_text.h"

namespace md::scores {
namespace {

TEST(RowText, SeparatorsAndControlsGoAndTheCapCountsCodePoints) {
  const struct {
    std::string in;
    std::size_t cap;
    std::string out;
  } cases[] = {
      {"A;B", 40, "AB"},
      {"a\nb\rc\td", 40, "abcd"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},  // never cut inside a letter
      {"\xE2\x82\xAC\xF0\x9F\x98\x80x", 2, "\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"ok\xFF\xC3(", 40, "ok("},  // malformed bytes dropped
      {"\xED\xA0\x80z", 40, "z"},  // a lone surrogate
      {"\xC0\xAF", 40, ""},        // an overlong '/'
      {std::string("a\0b", 3), 40, "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanRowText(c.in, c.cap), c.out) << c.in;
}

TEST(BoardLimitField, IsClampedAndUnreadableMeansThirty) {
  const struct {
    std::optional<std::string_view> in;
    int out;
  } cases[] = {{std::nullopt, 30},
               {"", 30},
               {"1", 1},
               {"30", 30},
               {"31", 30},
               {"0", 1},
               {"-5", 1},
               {"+7", 7},
               {"x", 30},
               {"5x", 30},
               {"-", 30},
               {"00012", 12},
               {"123456789012345678901234", 30}};
  for (const auto& c : cases) EXPECT_EQ(BoardLimit(c.in), c.out) << (c.in ? *c.in : "(none)");
}

TEST(SecretHash, MatchesTheStandardVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // The 56-byte message below is too long to share its 64-byte block with the padding and length,
  // so it takes a second block.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(FormBody, DecodesLikeABrowserAndTheFirstValueWins) {
  // Empty pairs are skipped, a name without "=" counts as present but empty, and broken escapes
  // stay as they are.
  const Form f = Form::Parse("name=A%3BB+C&table=useMetroDash&&flag&bad=%zz%4&name=second&e=");
  EXPECT_EQ(f.Get("name"), "A;B C");
  EXPECT_EQ(f.Get("table"), "useMetroDash");
  EXPECT_EQ(f.Get("flag"), "");
  EXPECT_EQ(f.Get("bad"), "%zz%4");
  EXPECT_EQ(f.Get("e"), "");
  EXPECT_EQ(f.Get("missing"), std::nullopt);
}

}  // namespace
}  // namespace md::scores
