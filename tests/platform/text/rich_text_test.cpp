/*
 * Pins down how colour tags turn into plain code points with one colour for each, and what happens
 * to input that isn't a complete known tag. Parsing leaves such input in the text, while the
 * balance check rejects unclosed, stray, unknown and unfinished tags. The last test covers UTF-8
 * decoding and encoding.
 */
#include <gtest/gtest.h>

#include "platform/text/rich_text.h"

namespace md {
namespace {

TEST(RichText, TagsBecomeColoursAndNest) {
  Color base{1, 1, 1, 0.5f};
  RichText r = ParseRichText("a<color=green>b<color=#FF0000>c</color>d</color>e", base);
  EXPECT_EQ(r.text, U"abcde");
  ASSERT_EQ(r.colors.size(), 5u);
  EXPECT_EQ(r.colors[0], base);
  EXPECT_NEAR(r.colors[1].g, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(r.colors[1].r, 0);
  EXPECT_FLOAT_EQ(r.colors[2].r, 1);
  EXPECT_FLOAT_EQ(r.colors[2].g, 0);
  EXPECT_FLOAT_EQ(r.colors[2].a, 0.5f);  // a tag colour keeps the label's alpha
  // The inner closing tag brings back the enclosing green, not the base colour, so tags behave as
  // a stack.
  EXPECT_EQ(r.colors[3], r.colors[1]);
  EXPECT_EQ(r.colors[4], base);
}

TEST(RichText, WhatIsNotAKnownTagStaysText) {
  const std::pair<const char*, const char32_t*> cases[] = {
      {"<b>bold</b>", U"<b>bold</b>"},
      {"<color=nope>x</color>", U"<color=nope>x</color>"},  // an unknown colour: both stay
      {"a < b", U"a < b"},
      {"</color>x", U"</color>x"},
      {"<color=lime", U"<color=lime"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(ParseRichText(in, Color{}).text, out) << in;
  EXPECT_EQ(ParseRichText("<color=red>x</color>", Color{}, false).text, U"<color=red>x</color>");
}

TEST(RichText, ChecksTagBalance) {
  std::string error;
  EXPECT_TRUE(CheckColorTags("<color=orange>5000</color> and <color=lime>x</color>", &error));
  EXPECT_FALSE(CheckColorTags("<color=green>open", &error));
  EXPECT_FALSE(CheckColorTags("closed</color>", &error));
  EXPECT_FALSE(CheckColorTags("<color=mauve>x</color>", &error));
  EXPECT_FALSE(CheckColorTags("<color=green x</color>", &error));
}

TEST(RichText, DecodesBrokenUtf8AsReplacement) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), U"aé");
  EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");
  // E6 97 starts a three-byte sequence that x cuts short: both bytes become one replacement and x
  // survives.
  EXPECT_EQ(DecodeUtf8("\xE6\x97x"), U"\uFFFDx");
  EXPECT_EQ(EncodeUtf8(U"Tiếng Việt 日本語 عربى"), "Tiếng Việt 日本語 عربى");
}

}  // namespace
}  // namespace md
