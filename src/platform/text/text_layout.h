// Lays a text out: colour tags, bidirectional ordering (FriBidi), fallback
// faces per character, shaping (HarfBuzz) and line wrapping that suits the
// script — at spaces for most, between ideographs and kana for Chinese and
// Japanese, and on the logical text for Arabic, each line then reordered for
// display. The result is glyphs with pen positions; drawing is someone else's.
//
// Coordinates are the label's units (the size a label asks for), y up, with
// (0, 0) the top-left corner of the label's box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/text/font.h"

namespace md {

enum class TextAlign { kLeft, kCenter, kRight };
enum class TextVAlign { kTop, kMiddle, kBottom };

struct TextStyle {
  FontRef font;
  float size = 24;
  Color color{1, 1, 1, 1};
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1;
  TextAlign align = TextAlign::kLeft;
  TextVAlign valign = TextVAlign::kTop;
};

struct LaidGlyph {
  const FontFace* face = nullptr;
  uint32_t glyph = 0;
  float x = 0, y = 0;  // the glyph's origin on its baseline
  Color color;
  uint32_t cluster = 0;  // index of its first code point in the tag-free text
  bool missing = false;
};

struct TextLine {
  uint32_t first = 0, end = 0;  // code points [first, end) of the tag-free text
  float width = 0;
  float baseline = 0;
  bool rightToLeft = false;  // the paragraph's direction
  size_t glyphBegin = 0;     // its first glyph in TextLayout::glyphs
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // in drawing order, left to right per line
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // from the first line's top to the last line's bottom
  int missing = 0;   // glyphs this layout draws as missing
};

// Lays `utf8` out in a box `boxWidth` × `boxHeight` (wrapping at `boxWidth`
// when the style wraps; a width of 0 never wraps). Adds this layout's missing
// glyphs to the process-wide count.
TextLayout LayOutText(std::string_view utf8, const TextStyle& style, float boxWidth,
                      float boxHeight);

// Code points of `utf8` (tags taken out) that no face of `font` has.
std::u32string MissingCodePoints(std::string_view utf8, const Font& font, bool richText = true);

// Glyphs laid out as missing since start-up (the run report's missingGlyphs).
int64_t MissingGlyphCount();
// Number of layouts made since start-up (to show that steady frames make none).
int64_t LayoutCount();

}  // namespace md
