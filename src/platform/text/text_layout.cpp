/*
 * Lays text out in a box: tags are parsed into coloured code points, and each paragraph gets
 * bidirectional levels, a face and a script per character, which together cut it into runs for
 * HarfBuzz to shape. Lines are wrapped in logical order from the shaped widths, and only then are
 * each line's runs put into visual order and its glyphs emitted from x = 0. A last pass over all
 * lines applies alignment and baselines, because it needs the total height. Characters that no
 * face can draw become empty boxes and are counted.
 */
#include "platform/text/text_layout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "platform/text/rich_text.h"

namespace md {

namespace {

// Running totals over all layouts, read through the functions at the end.
int64_t gMissingGlyphs = 0;
int64_t gLayouts = 0;

// U+3000 is the full-width space. The no-break space is left out, so it does not hang at a line
// end or count as a space when breaking.
bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts whose lines may break between any two characters.
bool IsIdeographic(char32_t c) {
  // Hangul syllables, from U+AC00, are in none of these ranges, so Korean words stay whole and
  // break at spaces.
  return (c >= 0x2E80 && c <= 0x2FFF) ||  // radicals
         (c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, kana
         (c >= 0x31F0 && c <= 0x31FF) ||  // kana extensions
         (c >= 0x3400 && c <= 0x4DBF) ||  // Han extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // Han
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // Han supplements
}

// Characters a line must not start with (closing marks, small kana) or end
// with (opening marks): the kinsoku rules, plus their ASCII cousins.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kList =
      U"、。，．・：；？！ー）」』】〕〉》〟”’ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮ"
      U"ヵヶ"
      U"）］｝，．：；！？％.,:;!?)]}%…‥";
  return kList.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kList = U"（「『【〔〈《〝“‘([{＄$";
  return kList.find(c) != std::u32string_view::npos;
}

// Joiners and variation selectors count too, as they act on the character before them and must
// share its line and face.
bool IsMark(char32_t c) {
  hb_unicode_general_category_t g = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || c == 0x200D || c == 0x200C ||
         (c >= 0xFE00 && c <= 0xFE0F);
}

// The order of the tests matters. A space never starts a line, so it stays behind and hangs;
// whatever follows a space may start one. Marks are refused before the ideograph test, which would
// otherwise split them from their base. The joint rule needs a non-space before the hyphen, so
// "well-known" may break before the k but "-5" stays whole.
bool CanBreakBefore(const std::u32string& p, size_t i) {
  if (i == 0) return false;
  char32_t prev = p[i - 1], cur = p[i];
  if (IsSpace(cur)) return false;
  if (IsSpace(prev)) return true;
  if (IsMark(cur)) return false;
  if ((IsIdeographic(prev) || IsIdeographic(cur)) && !NoBreakBefore(cur) && !NoBreakAfter(prev))
    return true;
  // A hyphenated or slashed word may break after its joint.
  if ((prev == '-' || prev == '/') && i >= 2 && !IsSpace(p[i - 2])) return true;
  return false;
}

struct ShapedGlyph {
  uint32_t glyph;
  // With several characters in one cluster this is the lowest of their indices.
  uint32_t cluster;  // index into the paragraph
  float advance, dx, dy;
};

// A stretch of characters with the same face, level and script, which is shaped in one call.
struct Run {
  size_t start = 0, end = 0;
  int face = 0;  // index in the font's faces; -1: no face has these characters
  FriBidiLevel level = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  std::vector<ShapedGlyph> glyphs;  // visual order within the run
};

// The part of a run that falls on one line. It points into the layouter's runs, so it must not
// outlive the paragraph.
struct Piece {
  const Run* run;
  size_t from, to;  // glyph range of the run
  float width;
};

hb_script_t ScriptOf(char32_t c) {
  return hb_unicode_script(hb_unicode_funcs_get_default(), c);
}

bool IsWeakScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Serves all paragraphs of one text: lines and glyphs pile up in `out_`, while levels, faces,
// scripts and runs are rebuilt for each paragraph.
class ParagraphLayouter {
 public:
  ParagraphLayouter(const Font& font, const TextStyle& style, TextLayout& out)
      : font_(font), style_(style), out_(out) {}

  // Lays one paragraph (no line breaks inside) whose first code point is at
  // `offset` in the whole text; returns the lines it made.
  void LayOut(const std::u32string& p, const std::vector<Color>& colors, size_t offset,
              float wrapWidth) {
    size_t n = p.size();
    // An empty paragraph still makes a line, so "a\n\nb" keeps its blank middle line in the
    // height.
    if (n == 0) {
      TextLine line;
      line.first = line.end = static_cast<uint32_t>(offset);
      line.glyphBegin = out_.glyphs.size();
      out_.lines.push_back(line);
      return;
    }
    // Runs are cut where level, face or script changes, so all three must be settled first.
    ResolveLevels(p);
    ChooseFaces(p);
    BuildRuns(p);
    for (Run& r : runs_) Shape(p, r);

    // Widths are summed per cluster. A ligature puts its whole width on its first character and
    // leaves the others at zero and unmarked, so a line cannot break inside it.
    std::vector<float> advance(n, 0);
    std::vector<bool> clusterStart(n, false);
    for (const Run& r : runs_)
      for (const ShapedGlyph& g : r.glyphs) {
        advance[g.cluster] += g.advance;
        clusterStart[g.cluster] = true;
      }

    // Greedy wrap over the logical text; trailing spaces hang past the edge.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0, lastBreak = 0;
    float width = 0;
    for (size_t i = 0; i < n; ++i) {
      if (i > start && clusterStart[i] && CanBreakBefore(p, i)) lastBreak = i;
      // Spaces never force a wrap, and the 0.01 absorbs rounding, so text that exactly fits its
      // box stays on one line.
      if (wrapWidth > 0 && !IsSpace(p[i]) && i > start && width + advance[i] > wrapWidth + 0.01f) {
        // Prefers the last allowed break, then a cut before the current cluster for a word wider
        // than the line; 0 means neither, and the line runs over. With 10 per character and a wrap
        // width of 50, "aaa bbb" overflows at the second b and breaks at 4, before the first.
        size_t br = lastBreak > start ? lastBreak : (clusterStart[i] ? i : 0);
        if (br > start) {
          lines.emplace_back(start, br);
          start = br;
          lastBreak = start;
          width = 0;
          // The characters between the break and `i` have moved to the new line, so their widths
          // are counted again.
          for (size_t k = start; k < i; ++k) width += advance[k];
        }
      }
      width += advance[i];
    }
    lines.emplace_back(start, n);

    for (auto [s, e] : lines) {
      // Trailing spaces are left out of the glyphs and the width, so centred and right-aligned
      // lines sit by their visible text. The line's logical end still includes them.
      size_t visibleEnd = e;
      while (visibleEnd > s && IsSpace(p[visibleEnd - 1])) --visibleEnd;
      EmitLine(s, visibleEnd, colors, offset, e);
    }
  }

 private:
  void ResolveLevels(const std::u32string& p) {
    size_t n = p.size();
    levels_.assign(n, 0);
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    const auto* str = reinterpret_cast<const FriBidiChar*>(p.data());
    fribidi_get_bidi_types(str, static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(str, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    // Goes in as neutral, so that the first strong character decides the paragraph's direction,
    // and comes back resolved.
    FriBidiParType base = FRIBIDI_PAR_ON;
    // A zero result means failure; all levels then become 0, plain left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                            static_cast<FriBidiStrIndex>(n), &base,
                                            levels_.data()) == 0)
      std::fill(levels_.begin(), levels_.end(), 0);
    rtl_ = FRIBIDI_IS_RTL(base);
  }

  void ChooseFaces(const std::u32string& p) {
    size_t n = p.size();
    faces_.assign(n, -1);
    scripts_.assign(n, HB_SCRIPT_COMMON);
    for (size_t i = 0; i < n; ++i) scripts_[i] = ScriptOf(p[i]);
    // Weak characters (spaces, digits, punctuation, marks) take the script of
    // what they stand beside, so they shape with their neighbours.
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < n; ++i) {
      if (IsWeakScript(scripts_[i]))
        scripts_[i] = last;
      else
        last = scripts_[i];
    }
    // Only weak characters ahead of the first real script are still common here, and they take the
    // script that follows: the digits in "12 abc" become Latin. A paragraph with no real script
    // stays common.
    last = HB_SCRIPT_COMMON;
    for (size_t i = n; i-- > 0;) {
      if (scripts_[i] == HB_SCRIPT_COMMON || scripts_[i] == HB_SCRIPT_INHERITED)
        scripts_[i] = last;
      else
        last = scripts_[i];
    }

    const auto& faces = font_.Faces();
    for (size_t i = 0; i < n; ++i) {
      char32_t c = p[i];
      int prev = i > 0 ? faces_[i - 1] : -1;
      // Asks for the character's own script again, because `scripts_` now holds the borrowed one.
      bool weak = IsWeakScript(ScriptOf(c));
      // Staying with the previous face when it has the glyph avoids needless run cuts, so a space
      // or digit amid Arabic does not jump back to the first face.
      if (prev >= 0 && (IsMark(c) || IsInvisibleCodePoint(c) || weak) && faces[prev]->Has(c)) {
        faces_[i] = prev;
        continue;
      }
      // An invisible character needs no glyph of its own, so it keeps the previous face even when
      // that face lacks it.
      if (prev >= 0 && IsInvisibleCodePoint(c)) {
        faces_[i] = prev;
        continue;
      }
      faces_[i] = font_.FaceFor(c);
      // Without this, a leading control character that no face holds would form a run of missing
      // characters.
      if (faces_[i] < 0 && IsInvisibleCodePoint(c)) faces_[i] = prev >= 0 ? prev : 0;
    }
  }

  void BuildRuns(const std::u32string& p) {
    runs_.clear();
    size_t n = p.size();
    size_t s = 0;
    // Goes one past the last character so that the final run is closed too.
    for (size_t i = 1; i <= n; ++i) {
      if (i < n && faces_[i] == faces_[s] && levels_[i] == levels_[s] && scripts_[i] == scripts_[s])
        continue;
      Run r;
      r.start = s;
      r.end = i;
      r.face = faces_[s];
      r.level = levels_[s];
      r.script = scripts_[s];
      runs_.push_back(std::move(r));
      s = i;
    }
  }

  void Shape(const std::u32string& p, Run& r) {
    bool missing = r.face < 0;
    const FontFace* face = font_.Faces()[missing ? 0 : static_cast<size_t>(r.face)];
    // Converts font units to the style's size: at size 16 with 1000 units per em, an advance of
    // 500 becomes 8.
    float scale = style_.size / static_cast<float>(face->UnitsPerEm());
    if (missing) {
      // Nothing can draw these: show the first face's empty box once per
      // character and count it.
      float adv = style_.size * 0.5f;
      for (size_t i = r.start; i < r.end; ++i) {
        if (IsInvisibleCodePoint(p[i])) continue;
        r.glyphs.push_back({0, static_cast<uint32_t>(i), adv, 0, 0});
      }
      // Shaped right-to-left runs come back in visual order, so the boxes are turned round to
      // match.
      if (r.level & 1) std::reverse(r.glyphs.begin(), r.glyphs.end());
      return;
    }
    hb_buffer_t* buf = hb_buffer_create();
    // Passes the whole paragraph with the run as a range, so letters at the run's edges can join
    // by their context and clusters come out as paragraph indices.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(p.data()),
                        static_cast<int>(p.size()), static_cast<unsigned>(r.start),
                        static_cast<int>(r.end - r.start));
    hb_buffer_set_direction(buf, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, r.script);
    // Fills in only what is still unset, so the direction and script must be set before it.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(face->HbFont(), buf, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    r.glyphs.reserve(count);
    // After shaping, `codepoint` holds a glyph index, no longer a character.
    for (unsigned k = 0; k < count; ++k)
      r.glyphs.push_back({info[k].codepoint, info[k].cluster,
                          static_cast<float>(pos[k].x_advance) * scale,
                          static_cast<float>(pos[k].x_offset) * scale,
                          static_cast<float>(pos[k].y_offset) * scale});
    hb_buffer_destroy(buf);
  }

  // Emits the glyphs for characters [s, e), in visual order. `logicalEnd` also covers the trailing
  // spaces and only sets the line's end.
  void EmitLine(size_t s, size_t e, const std::vector<Color>& colors, size_t offset,
                size_t logicalEnd) {
    std::vector<Piece> pieces;
    for (const Run& r : runs_) {
      if (r.end <= s || r.start >= e) continue;
      // Starts as an empty range, so a run with no glyph on this line adds no piece.
      size_t from = r.glyphs.size(), to = 0;
      float w = 0;
      for (size_t k = 0; k < r.glyphs.size(); ++k) {
        uint32_t c = r.glyphs[k].cluster;
        // A run may span several lines; its clusters tell which glyphs belong to this one.
        if (c < s || c >= e) continue;
        from = std::min(from, k);
        to = std::max(to, k + 1);
        w += r.glyphs[k].advance;
      }
      if (from < to) pieces.push_back({&r, from, to, w});
    }
    // Rule L2 of the bidirectional algorithm, on whole runs: from the highest
    // level down to the lowest odd one, reverse every stretch at or above it.
    int maxLevel = 0, minOdd = 127;
    for (const Piece& pc : pieces) {
      maxLevel = std::max(maxLevel, static_cast<int>(pc.run->level));
      if (pc.run->level & 1) minOdd = std::min(minOdd, static_cast<int>(pc.run->level));
    }
    // Pieces start in logical order. For A B C at levels 1 2 1, level 2 turns B alone and level 1
    // turns all three, giving C B A. With no odd level, `minOdd` stays 127 and nothing moves.
    // Glyphs inside a run are already in visual order.
    for (int level = maxLevel; level >= minOdd && level > 0; --level) {
      for (size_t i = 0; i < pieces.size();) {
        if (pieces[i].run->level < level) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < pieces.size() && pieces[j].run->level >= level) ++j;
        std::reverse(pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(j));
        i = j;
      }
    }

    TextLine line;
    line.first = static_cast<uint32_t>(offset + s);
    line.end = static_cast<uint32_t>(offset + logicalEnd);
    line.rightToLeft = rtl_;
    line.glyphBegin = out_.glyphs.size();
    float x = 0;
    for (const Piece& pc : pieces) {
      const Run& r = *pc.run;
      const FontFace* face = font_.Faces()[r.face < 0 ? 0 : static_cast<size_t>(r.face)];
      for (size_t k = pc.from; k < pc.to; ++k) {
        const ShapedGlyph& g = r.glyphs[k];
        if (g.cluster < s || g.cluster >= e) continue;
        LaidGlyph lg;
        lg.face = face;
        lg.glyph = g.glyph;
        // The offset shifts only this glyph; the pen moves by the advance alone.
        lg.x = x + g.dx;
        lg.y = g.dy;
        lg.cluster = static_cast<uint32_t>(offset + g.cluster);
        // Colours cover the whole text while clusters count from the paragraph, hence the offset.
        lg.color = colors[offset + g.cluster];
        lg.missing = r.face < 0;
        if (lg.missing) ++out_.missing;
        x += g.advance;
        out_.glyphs.push_back(lg);
      }
    }
    line.width = x;
    out_.lines.push_back(line);
  }

  const Font& font_;
  const TextStyle& style_;
  TextLayout& out_;
  std::vector<FriBidiLevel> levels_;
  std::vector<int> faces_;
  std::vector<hb_script_t> scripts_;
  std::vector<Run> runs_;
  bool rtl_ = false;
};

}  // namespace

TextLayout LayOutText(std::string_view utf8, const TextStyle& style, float boxWidth,
                      float boxHeight) {
  ++gLayouts;
  TextLayout out;
  RichText rich = ParseRichText(utf8, style.color, style.richText);
  // Without a font there are no lines and no size; the visible characters are only counted as
  // missing.
  if (!style.font || style.font->Empty()) {
    for (char32_t c : rich.text)
      if (!IsInvisibleCodePoint(c) && !IsSpace(c)) ++out.missing;
    gMissingGlyphs += out.missing;
    return out;
  }
  const Font& font = *style.font;
  // Zero turns wrapping off in the layouter, which then breaks only at newlines.
  float wrapWidth = style.wrap ? boxWidth : 0;

  ParagraphLayouter layouter(font, style, out);
  size_t start = 0;
  const std::u32string& t = rich.text;
  // The extra step at the end closes the last paragraph, so empty text, or text ending in a
  // newline, still gets a final line.
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i < t.size() && t[i] != '\n') continue;
    size_t end = i;
    // Drops the carriage return of a CR LF pair.
    if (end > start && t[end - 1] == '\r') --end;
    layouter.LayOut(t.substr(start, end - start), rich.colors, start, wrapWidth);
    start = i + 1;
  }

  // Lines stack from the first face's metrics so mixed fallback faces keep
  // one rhythm.
  const FontFace* primary = font.Faces()[0];
  float scale = style.size / static_cast<float>(primary->UnitsPerEm());
  float ascent = static_cast<float>(primary->Ascender()) * scale;
  float descent = static_cast<float>(-primary->Descender()) * scale;
  float lineHeight =
      (ascent + descent + static_cast<float>(primary->LineGap()) * scale) * style.lineSpacing;
  size_t lineCount = out.lines.size();
  // Line spacing acts only between baselines. With ascent 16, descent 4, no gap and spacing 1.5,
  // three lines take 2 * 30 + 20 = 80.
  out.height =
      lineCount == 0 ? 0 : lineHeight * static_cast<float>(lineCount - 1) + ascent + descent;
  // The box's top is y = 0 and y falls downwards. Text 80 high in a box of 100 starts at -10 when
  // centred; text taller than the box sticks out equally at both ends.
  float top = 0;
  if (style.valign == TextVAlign::kMiddle) top = -(boxHeight - out.height) * 0.5f;
  if (style.valign == TextVAlign::kBottom) top = -(boxHeight - out.height);

  for (size_t l = 0; l < lineCount; ++l) {
    TextLine& line = out.lines[l];
    line.baseline = top - ascent - lineHeight * static_cast<float>(l);
    out.width = std::max(out.width, line.width);
    float x = 0;
    if (style.align == TextAlign::kCenter) x = (boxWidth - line.width) * 0.5f;
    if (style.align == TextAlign::kRight) x = boxWidth - line.width;
    // Glyphs are stored line after line, so a line ends where the next begins; an empty line gets
    // an empty range.
    size_t endGlyph = l + 1 < lineCount ? out.lines[l + 1].glyphBegin : out.glyphs.size();
    for (size_t g = line.glyphBegin; g < endGlyph; ++g) {
      out.glyphs[g].x += x;
      out.glyphs[g].y += line.baseline;
    }
  }
  gMissingGlyphs += out.missing;
  return out;
}

// Lists each undrawable character once, in order of first appearance. The colours play no part, so
// a default one serves as the base.
std::u32string MissingCodePoints(std::string_view utf8, const Font& font, bool richText) {
  std::u32string missing;
  RichText rich = ParseRichText(utf8, Color{}, richText);
  for (char32_t c : rich.text) {
    if (IsInvisibleCodePoint(c)) continue;
    if (font.FaceFor(c) < 0 && missing.find(c) == std::u32string::npos) missing.push_back(c);
  }
  return missing;
}

int64_t MissingGlyphCount() {
  return gMissingGlyphs;
}
int64_t LayoutCount() {
  return gLayouts;
}

}  // namespace md
