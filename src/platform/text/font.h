// Fonts: faces found through fontconfig and opened with FreeType, and fallback
// chains of them. A label draws with a chain: each character takes the first
// face of the chain that has a glyph for it, so a script the first face lacks
// (the Latin marks that the Arabic faces leave out, say) still reads.
//
// Faces live as long as the process: labels, layouts and the glyph atlas hold
// plain pointers to them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct hb_font_t;

namespace md {

class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Opens face `index` of a font file (collections hold several); null with
  // `error` set when the file cannot be read.
  static std::unique_ptr<FontFace> Open(const std::string& path, int index, std::string* error);

  uint32_t Id() const { return id_; }
  const std::string& Path() const { return path_; }
  int Index() const { return index_; }
  const std::string& FamilyName() const { return family_; }
  // Glyph for a code point, or 0 when the face has none.
  uint32_t GlyphFor(char32_t codePoint) const;
  bool Has(char32_t codePoint) const { return GlyphFor(codePoint) != 0; }
  int UnitsPerEm() const { return unitsPerEm_; }
  // Line metrics in font units (descender is negative).
  int Ascender() const { return ascender_; }
  int Descender() const { return descender_; }
  int LineGap() const { return lineGap_; }

  hb_font_t* HbFont() const { return hbFont_; }
  void* FtFace() const { return ftFace_; }  // FT_Face

 private:
  FontFace() = default;
  uint32_t id_ = 0;
  std::string path_;
  int index_ = 0;
  std::string family_;
  int unitsPerEm_ = 1000;
  int ascender_ = 800, descender_ = -200, lineGap_ = 0;
  void* ftFace_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
};

// An ordered fallback list of faces; the first face sets the line metrics.
class Font {
 public:
  Font(std::string name, std::vector<const FontFace*> faces)
      : name_(std::move(name)), faces_(std::move(faces)) {}
  const std::string& Name() const { return name_; }
  const std::vector<const FontFace*>& Faces() const { return faces_; }
  bool Empty() const { return faces_.empty(); }
  // Index in Faces() of the first face with a glyph for `cp`, or -1.
  int FaceFor(char32_t cp) const {
    for (size_t i = 0; i < faces_.size(); ++i)
      if (faces_[i]->Has(cp)) return static_cast<int>(i);
    return -1;
  }

 private:
  std::string name_;
  std::vector<const FontFace*> faces_;
};

using FontRef = std::shared_ptr<const Font>;

// A face wanted by family and weight, as fontconfig names them.
struct FaceRequest {
  std::string family;  // "Noto Sans", "Noto Sans CJK JP", ...
  bool bold = false;
};

// The process-wide set of faces and named chains. Building it asks fontconfig
// once per face; after that, lookups are by name.
class FontLibrary {
 public:
  static FontLibrary& Get();

  // The face for a family and weight; the family must match exactly (a
  // fontconfig substitute would hide a missing package). Null when absent;
  // logged once.
  const FontFace* FindFace(const FaceRequest& request);
  // Makes (or returns) a chain of the faces that exist among `faces`.
  FontRef MakeFont(const std::string& name, const std::vector<FaceRequest>& faces);
  // A chain made earlier, or null.
  FontRef Find(std::string_view name) const;
  // "sans" and "sans-bold" (Noto Sans with the other scripts behind it), made
  // on first use.
  FontRef Default(bool bold = false);

  // Opens a face from a file directly (tests, or fonts shipped with assets).
  const FontFace* OpenFile(const std::string& path, int index);

 private:
  FontLibrary() = default;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::vector<std::pair<std::string, const FontFace*>> byRequest_;  // "family|bold" -> face
  std::vector<FontRef> fonts_;
};

// Whether a code point is drawn at all (controls, line breaks, joiners,
// variation selectors): these never count as missing.
bool IsInvisibleCodePoint(char32_t cp);

}  // namespace md
