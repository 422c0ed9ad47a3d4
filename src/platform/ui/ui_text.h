// A text label: shaped, ordered and wrapped by the text layer, drawn from the
// shared glyph atlas. The layout is kept until something that changes it
// changes (text, font, size, style, box size), and the quads until the raster
// size or the atlas changes, so an unchanged label costs one copy per frame.
#pragma once

#include <string>

#include "platform/engine/text_display.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui_graphic.h"

namespace md {

// The atlas every label draws from.
GlyphAtlas& UiGlyphAtlas();

class UiText : public UiGraphic, public TextDisplay {
  MD_COMPONENT(UiText)
 public:
  std::string text;
  std::string font;  // a chain of the font library ("A:JP", "sans-bold"); "" is "sans"
  float fontSize = 24;
  // 0..8: upper left, upper centre, upper right, middle left, ..., lower right.
  int alignment = 0;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;
  // Above 0: a text too large for its box (a long word in another language)
  // is drawn smaller, down to this size, rather than cut or broken mid-word.
  float minFontSize = 0;

  UiText() { raycastTarget = false; }
  UiText(const UiText& o);

  static void Describe(TypeBuilder<UiText>& t) {
    t.Inherit<UiGraphic>()
        .Field("text", &UiText::text)
        .Field("font", &UiText::font)
        .Field("fontSize", &UiText::fontSize)
        .Field("alignment", &UiText::alignment)
        .Field("wrap", &UiText::wrap)
        .Field("richText", &UiText::richText)
        .Field("lineSpacing", &UiText::lineSpacing)
        .Field("minFontSize", &UiText::minFontSize);
  }

  void SetText(std::string value) override { text = std::move(value); }
  const std::string& GetText() const override { return text; }
  // A font chain set by the game (a language's font A or B); null goes back
  // to the named `font`.
  void SetFont(FontRef value) { fontRef_ = std::move(value); }
  FontRef CurrentFont() const;

  // The layout for the label's last box (laying it out if needed).
  const TextLayout& Layout(float boxWidth, float boxHeight);
  // Width and height the text wants with no wrapping.
  Vec2 PreferredSize();
  // The size the text is drawn at: `fontSize`, or less where it had to
  // shrink to fit its last box.
  float ShownFontSize() const { return shownSize_; }

  void BuildMesh(const UiRect& rect, float pixelsPerUnit, UiMeshPart& out) override;

  // Layouts this label made (to show that steady frames make none).
  int LayoutsMade() const { return layoutsMade_; }

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    float size = 0, minSize = 0, width = 0, height = 0, spacing = 0;
    int alignment = 0;
    bool wrap = false, rich = false;
    Color color;
    bool operator==(const Key&) const = default;
  };
  TextStyle StyleAt(const FontRef& f, float size, bool wrapLines) const;
  bool Fits(const TextLayout& layout, float size, float widestWord, float boxWidth,
            float boxHeight) const;
  float WidestWord(const FontRef& f) const;

  FontRef fontRef_;
  Key key_;
  float shownSize_ = 0;
  bool haveLayout_ = false;
  TextLayout layout_;
  int layoutsMade_ = 0;
  // Quads relative to the box's top-left corner.
  std::vector<UiVertex> quads_;
  int quadsPixelSize_ = -1;
  uint32_t quadsAtlasGeneration_ = 0;
  int quadsLayout_ = -1;
};

}  // namespace md
