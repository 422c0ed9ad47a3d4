/*
 * Turns a label's string into textured quads for the UI's vertex list. BuildMesh asks Layout for
 * positioned glyphs, turns them into quads with coordinates in the shared glyph atlas, then copies
 * those quads to the caller, moved and tinted. Layout and quads are cached separately: Layout
 * compares its inputs with the stored key, and layoutsMade_ tells BuildMesh when the quads are
 * older than the layout.
 */
#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>

namespace md {

GlyphAtlas& UiGlyphAtlas() {
  static GlyphAtlas atlas(2048);
  return atlas;
}

// The caches are left out, so a copy lays itself out and builds its own quads on first use.
UiText::UiText(const UiText& o)
    : UiGraphic(o),
      TextDisplay(),
      text(o.text),
      font(o.font),
      fontSize(o.fontSize),
      alignment(o.alignment),
      wrap(o.wrap),
      richText(o.richText),
      lineSpacing(o.lineSpacing),
      minFontSize(o.minFontSize),
      fontRef_(o.fontRef_) {}

FontRef UiText::CurrentFont() const {
  // A font set through SetFont wins over the name; a name the library can't find falls through to
  // the default.
  if (fontRef_) return fontRef_;
  if (!font.empty())
    if (FontRef f = FontLibrary::Get().Find(font)) return f;
  return FontLibrary::Get().Default(font == "sans-bold");
}

TextStyle UiText::StyleAt(const FontRef& f, float size, bool wrapLines) const {
  TextStyle style;
  style.font = f;
  style.size = size;
  style.color = color;
  style.richText = richText;
  style.wrap = wrapLines;
  style.lineSpacing = lineSpacing;
  // Values out of range count as 0. The rest splits into column and row: 5 gives 5 % 3 = 2 and 5 /
  // 3 = 1, middle right.
  int a = alignment < 0 || alignment > 8 ? 0 : alignment;
  style.align = static_cast<TextAlign>(a % 3);
  style.valign = static_cast<TextVAlign>(a / 3);
  return style;
}

float UiText::WidestWord(const FontRef& f) const {
  // At `fontSize`; widths scale with the size closely enough to test smaller
  // sizes against.
  float widest = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      TextLayout word = LayOutText(text.substr(start, end - start), StyleAt(f, fontSize, false), 0, 0);
      widest = std::max(widest, word.width);
    }
    start = end + 1;
  }
  return widest;
}

bool UiText::Fits(const TextLayout& layout, float size, float widestWord, float boxWidth,
                  float boxHeight) const {
  constexpr float kSlack = 0.5f;  // layout rounding
  if (boxHeight > 0 && layout.height > boxHeight + kSlack) return false;
  if (!wrap) return layout.width <= boxWidth + kSlack;
  // A wrapped layout's width would not reveal a word broken to fit, so the widest word is scaled
  // instead: 120 units at size 24 becomes 110 at 22.
  return widestWord * size / fontSize <= boxWidth + kSlack;
}

const TextLayout& UiText::Layout(float boxWidth, float boxHeight) {
  FontRef f = CurrentFont();
  // Compared in place: building a key would copy the text every frame.
  const Key& k = key_;
  if (haveLayout_ && k.font == f.get() && k.size == fontSize && k.minSize == minFontSize &&
      k.width == boxWidth && k.height == boxHeight && k.spacing == lineSpacing &&
      k.alignment == alignment && k.wrap == wrap && k.rich == richText && k.color == color &&
      k.text == text)
    return layout_;
  key_ = Key{text,      f.get(),     fontSize,  minFontSize, boxWidth, boxHeight,
             lineSpacing, alignment, wrap,      richText,    color};
  float size = fontSize;
  layout_ = LayOutText(text, StyleAt(f, size, wrap), boxWidth, boxHeight);
  if (minFontSize > 0 && minFontSize < fontSize && boxWidth > 0) {
    const float widest = wrap ? WidestWord(f) : 0;
    // Steps of a twelfth: few layouts, and no visible jump between sizes.
    while (size > minFontSize && !Fits(layout_, size, widest, boxWidth, boxHeight)) {
      // From 24 the sizes go 22, then about 20.2. Clamping to the minimum ends the loop, and the
      // layout at that size is kept even if it still doesn't fit.
      size = std::max(minFontSize, size * (11.0f / 12.0f));
      layout_ = LayOutText(text, StyleAt(f, size, wrap), boxWidth, boxHeight);
    }
  }
  shownSize_ = size;
  haveLayout_ = true;
  ++layoutsMade_;
  return layout_;
}

// Bypasses the cache and the shrinking, so each call lays the text out afresh at the full
// fontSize.
Vec2 UiText::PreferredSize() {
  TextStyle style;
  style.font = CurrentFont();
  style.size = fontSize;
  style.richText = richText;
  style.wrap = false;
  style.lineSpacing = lineSpacing;
  TextLayout l = LayOutText(text, style, 0, 0);
  return {l.width, l.height};
}

void UiText::BuildMesh(const UiRect& rect, float pixelsPerUnit, UiMeshPart& out) {
  const TextLayout& layout = Layout(rect.width, rect.height);
  int pixelSize = std::max(1, static_cast<int>(std::lround(shownSize_ * pixelsPerUnit)));
  GlyphAtlas& atlas = UiGlyphAtlas();
  if (pixelSize != quadsPixelSize_ || atlas.Generation() != quadsAtlasGeneration_ ||
      quadsLayout_ != layoutsMade_) {
    quads_.clear();
    quads_.reserve(layout.glyphs.size() * 4);
    // Takes up the rounding to whole pixels: 20.17 units at scale 1.5 is 30.25, rastered at 30, so
    // each pixel covers about 0.672 units and the glyphs keep their laid-out size.
    float unitsPerPixel = shownSize_ / static_cast<float>(pixelSize);
    float inv = 1.0f / static_cast<float>(atlas.Size());
    for (const LaidGlyph& g : layout.glyphs) {
      const AtlasGlyph& ag = atlas.Get(*g.face, g.glyph, pixelSize);
      if (ag.width == 0) continue;
      float x0 = g.x + static_cast<float>(ag.left) * unitsPerPixel;
      float y1 = g.y + static_cast<float>(ag.top) * unitsPerPixel;
      float x1 = x0 + static_cast<float>(ag.width) * unitsPerPixel;
      float y0 = y1 - static_cast<float>(ag.height) * unitsPerPixel;
      float u0 = static_cast<float>(ag.x) * inv, v0 = static_cast<float>(ag.y) * inv;
      float u1 = static_cast<float>(ag.x + ag.width) * inv;
      float v1 = static_cast<float>(ag.y + ag.height) * inv;
      // Corners run counter-clockwise from the bottom left. y grows upward but atlas rows run
      // downward, so the bottom edge takes v1.
      quads_.push_back({x0, y0, u0, v1, g.color, 1});
      quads_.push_back({x1, y0, u1, v1, g.color, 1});
      quads_.push_back({x1, y1, u1, v0, g.color, 1});
      quads_.push_back({x0, y1, u0, v0, g.color, 1});
    }
    // The atlas may have started again while this label filled it.
    quadsAtlasGeneration_ = atlas.Generation();
    quadsPixelSize_ = pixelSize;
    quadsLayout_ = layoutsMade_;
  }
  out.texture = nullptr;
  size_t first = out.vertices.size();
  out.vertices.insert(out.vertices.end(), quads_.begin(), quads_.end());
  // Tint and position touch only the copy, so fading or moving a label reuses its cached quads.
  Color t = tint;
  for (size_t i = first; i < out.vertices.size(); ++i) {
    UiVertex& v = out.vertices[i];
    v.x += rect.x;
    v.y += rect.Top();
    v.color = {v.color.r * t.r, v.color.g * t.g, v.color.b * t.b, v.color.a * t.a};
  }
}

}  // namespace md
