/*
 * Lays out Latin, Arabic and Japanese text with installed Noto faces and checks shaping, line
 * breaking, alignment, missing-glyph counts and the atlas of rasterised glyphs. Line ranges and
 * glyph clusters are indexes into the tag-free code points in logical order, while x positions
 * give the visual order; the helpers look up one from the other. Most checks compare positions
 * with each other, but the expected Latin breaks depend on the font's real widths.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/glyph_atlas.h"
#include "platform/text/rich_text.h"
#include "platform/text/text_layout.h"

namespace md {
namespace {

// Faces are listed by preference, with later ones as fallback for what the earlier ones lack. An
// empty font is recorded as a failure but still returned, so the test runs on.
FontRef Chain(const char* name, std::vector<FaceRequest> faces) {
  FontRef f = FontLibrary::Get().MakeFont(name, faces);
  EXPECT_FALSE(f->Empty()) << "install fonts-noto-core and fonts-noto-cjk";
  return f;
}
FontRef Latin() {
  return Chain("t-latin", {{"Noto Sans", false}, {"Noto Sans CJK JP", false}});
}
FontRef Arabic() {
  return Chain("t-arabic", {{"Noto Naskh Arabic", false}, {"Noto Sans", false}});
}
FontRef Japanese() {
  return Chain("t-ja", {{"Noto Sans CJK JP", false}, {"Noto Sans", false}});
}

TextStyle Style(FontRef font, float size = 20) {
  TextStyle s;
  s.font = std::move(font);
  s.size = size;
  return s;
}

// The tag-free text of each line, in logical order.
std::vector<std::u32string> LineTexts(const std::string& utf8, const TextLayout& layout) {
  std::u32string t = ParseRichText(utf8, Color{}).text;
  std::vector<std::u32string> out;
  for (const TextLine& l : layout.lines) {
    // Line ranges index the parsed text, with end exclusive. Trailing spaces are then dropped, so
    // a space at the break doesn't affect the comparison.
    std::u32string s = t.substr(l.first, l.end - l.first);
    while (!s.empty() && s.back() == U' ') s.pop_back();
    out.push_back(s);
  }
  return out;
}

// Returns the first match in glyph order. The 0 after a recorded failure only lets the test run
// on; comparisons made with it mean nothing.
float XOfCluster(const TextLayout& layout, uint32_t cluster) {
  for (const LaidGlyph& g : layout.glyphs)
    if (g.cluster == cluster) return g.x;
  ADD_FAILURE() << "no glyph for cluster " << cluster;
  return 0;
}

TEST(TextLayout, ArabicJoinsAndRunsRightToLeftWithDigitsAndLatinLeftToRight) {
  FontRef font = Arabic();
  const FontFace& face = *font->Faces()[0];
  const std::string word = "مرحبا";  // five letters that join
  TextLayout layout = LayOutText(word, Style(font), 0, 0);
  ASSERT_EQ(layout.glyphs.size(), 5u);
  // Joined forms are other glyphs than the letters' isolated forms.
  std::u32string cps = DecodeUtf8(word);
  // A cluster is a code point's index, so cps[g.cluster] is the letter behind a glyph and GlyphFor
  // gives its unshaped glyph. Asking for four of the five leaves room for one letter whose shaped
  // glyph is the same.
  int joined = 0;
  for (const LaidGlyph& g : layout.glyphs)
    if (g.glyph != face.GlyphFor(cps[g.cluster])) ++joined;
  EXPECT_GE(joined, 4);
  // Right to left: the first letter is drawn rightmost.
  for (uint32_t c = 1; c < 5; ++c) EXPECT_GT(XOfCluster(layout, c - 1), XOfCluster(layout, c));
  EXPECT_TRUE(layout.lines[0].rightToLeft);

  // "win 25 times" with a Latin word: the number and the word keep their own
  // order inside the right-to-left line, and "?" comes from the fallback face.
  const std::string mixed = "فز 25 مرة في Metro?";
  TextLayout m = LayOutText(mixed, Style(font), 0, 0);
  EXPECT_EQ(m.missing, 0);
  std::u32string t = DecodeUtf8(mixed);
  // Indexes follow the stored order: the 5 comes right after the 2, and the o of Metro is four
  // places after its M.
  uint32_t two = static_cast<uint32_t>(t.find(U'2')), five = two + 1;
  uint32_t mLetter = static_cast<uint32_t>(t.find(U'M')), oLetter = mLetter + 4;
  EXPECT_LT(XOfCluster(m, two), XOfCluster(m, five));
  EXPECT_LT(XOfCluster(m, mLetter), XOfCluster(m, oLetter));
  EXPECT_GT(XOfCluster(m, 0), XOfCluster(m, two));        // Arabic start is right of the number
  EXPECT_GT(XOfCluster(m, two), XOfCluster(m, mLetter));  // and the number right of "Metro"
  for (const LaidGlyph& g : m.glyphs)
    if (t[g.cluster] == U'?' || t[g.cluster] == U'M') {
      EXPECT_EQ(g.face, font->Faces()[1]);
    }
}

// An empty lines list asks only for at least two lines within the width. The font is a function,
// so it is made when its case runs, not when the table is built.
struct WrapCase {
  const char* name;
  FontRef (*font)();
  std::string text;
  float width;
  std::vector<std::u32string> lines;
};

TEST(TextLayout, WrapsAsTheScriptWants) {
  const WrapCase cases[] = {
      {"Latin at spaces",
       Latin,
       "Tap to continue the run",
       110,
       {U"Tap to", U"continue", U"the run"}},
      {"hard breaks stay",
       Latin,
       "COMPETITOR\n(Need to reset)",
       1000,
       {U"COMPETITOR", U"(Need to reset)"}},
      {"a word longer than the line breaks inside", Latin, "Supercalifragilistic", 60, {}},
      {"tags do not take room", Latin, "<color=lime>Let's</color> GO", 1000, {U"Let's GO"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayout layout = LayOutText(c.text, Style(c.font()), c.width, 500);
    if (!c.lines.empty()) {
      EXPECT_EQ(LineTexts(c.text, layout), c.lines);
    }
    EXPECT_GE(layout.lines.size(), c.lines.empty() ? 2u : 1u);
    for (const TextLine& l : layout.lines) EXPECT_LE(l.width, c.width + 0.01f);
  }
}

TEST(TextLayout, WrapsJapaneseBetweenCharactersButNeverBeforeClosingMarks) {
  const std::string text =
      "走っていると、道の途中でいろいろなアイテムが現れます。必要な数だけ集めよう。";
  TextLayout layout = LayOutText(text, Style(Japanese()), 100, 500);
  auto lines = LineTexts(text, layout);
  ASSERT_GE(lines.size(), 4u);
  std::u32string all;
  for (const auto& l : lines) {
    all += l;
    // Has to stop the test on an empty line, because front() on an empty string is undefined.
    ASSERT_FALSE(l.empty());
    EXPECT_NE(l.front(), U'、');
    EXPECT_NE(l.front(), U'。');
    EXPECT_NE(l.front(), U'っ');
  }
  EXPECT_EQ(all, DecodeUtf8(text));  // nothing lost or doubled
  for (const TextLine& l : layout.lines) EXPECT_LE(l.width, 100.01f);
}

TEST(TextLayout, WrapsArabicOnLogicalTextAndOrdersEachLine) {
  const std::string text = "أثناء الجري سترى عناصر مختلفة في طريقك اجمعها";
  FontRef font = Arabic();
  TextStyle style = Style(font);
  style.align = TextAlign::kRight;
  TextLayout layout = LayOutText(text, style, 120, 500);
  auto lines = LineTexts(text, layout);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 5), U"أثناء");  // the first line holds the first words
  std::u32string all;
  // LineTexts dropped the space at each break, so one goes back between lines and none after the
  // last: three lines get two spaces.
  for (size_t i = 0; i < lines.size(); ++i) all += lines[i] + (i + 1 < lines.size() ? U" " : U"");
  EXPECT_EQ(all, DecodeUtf8(text));
  for (const TextLine& line : layout.lines) {
    // Each line reads from the right edge: its first letter is its rightmost glyph.
    float firstX = XOfCluster(layout, line.first);
    float maxX = -1e9f;
    for (const LaidGlyph& g : layout.glyphs)
      if (g.cluster >= line.first && g.cluster < line.end) maxX = std::max(maxX, g.x);
    EXPECT_FLOAT_EQ(firstX, maxX);
    EXPECT_LE(line.width, 120.01f);
  }
}

TEST(TextLayout, AlignsInTheBox) {
  TextStyle s = Style(Latin());
  s.align = TextAlign::kRight;
  s.valign = TextVAlign::kBottom;
  TextLayout right = LayOutText("Hi", s, 200, 100);
  s.align = TextAlign::kCenter;
  s.valign = TextVAlign::kTop;
  TextLayout center = LayOutText("Hi", s, 200, 100);
  EXPECT_NEAR(right.glyphs[0].x, 200 - right.width, 0.01f);
  EXPECT_NEAR(center.glyphs[0].x, (200 - center.width) / 2, 0.01f);
  // Here y grows upward and the box runs from 0 down to -100, so the bottom-aligned baseline is
  // the smaller number and must still lie above the lower edge.
  EXPECT_LT(right.lines[0].baseline, center.lines[0].baseline);
  EXPECT_GT(right.lines[0].baseline, -100);
}

TEST(TextLayout, CountsWhatNoFaceCanDraw) {
  FontRef arabicOnly = Chain("t-arabic-only", {{"Noto Sans Arabic", false}});
  // The count is a running total outside this layout, so only the difference is compared. A and B
  // add 2; the space and the newline add nothing.
  int64_t before = MissingGlyphCount();
  TextLayout layout = LayOutText("سلام AB\n", Style(arabicOnly), 0, 0);
  EXPECT_EQ(layout.missing, 2);
  EXPECT_EQ(MissingGlyphCount(), before + 2);
  EXPECT_EQ(MissingCodePoints("سلام AB?", *arabicOnly), U"AB?");
  EXPECT_EQ(MissingCodePoints("سلام AB?", *Arabic()), U"");
}

TEST(GlyphAtlas, RasterisesEachGlyphAndSizeOnce) {
  GlyphAtlas atlas(256);
  const FontFace& face = *Latin()->Faces()[0];
  uint32_t a = face.GlyphFor(U'A');
  const AtlasGlyph g = atlas.Get(face, a, 24);
  EXPECT_GT(g.width, 0);
  EXPECT_GT(g.height, 10);
  atlas.Get(face, a, 24);
  EXPECT_EQ(atlas.RasterCount(), 1);
  atlas.Get(face, a, 32);
  EXPECT_EQ(atlas.RasterCount(), 2);
  EXPECT_EQ(atlas.Get(face, face.GlyphFor(U' '), 24).width, 0);
  // Filling it up starts again and says so.
  uint32_t gen = atlas.Generation();
  // Tries up to 20 sizes, 40 to 116, with 26 letters each. The generation is checked between
  // sizes, so the alphabet in progress is finished even after the atlas has started again.
  for (int size = 40; size < 120 && atlas.Generation() == gen; size += 4)
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.Get(face, face.GlyphFor(c), size);
  EXPECT_GT(atlas.Generation(), gen);
}

}  // namespace
}  // namespace md
